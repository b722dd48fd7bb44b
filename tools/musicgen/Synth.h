// Renders a score of notes into a seamless stereo loop.
#pragma once

#include "tools/musicgen/Note.h"

#include <cstdint>
#include <vector>

namespace musicgen {

struct StereoBuffer {
    std::vector<float> left, right;
};

// Every note's release and the echo are folded back onto the start of the loop,
// so the buffer is exactly periodic: playing it on repeat has no seam to click at.
class Synth {
public:
    explicit Synth(int sampleRate) : rate_(sampleRate) {}

    StereoBuffer render(const std::vector<Note>& notes, int64_t loopSamples, double echoSeconds,
                        double echoFeedback) const;
    // Scales the loop so that its highest peak sits at `peak` (linear, < 1).
    static void normalise(StereoBuffer& b, double peak);

private:
    void renderNote(const Note& n, std::vector<float>& l, std::vector<float>& r, int64_t loop) const;
    int rate_;
};

}  // namespace musicgen
