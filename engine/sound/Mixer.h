// Mixes every playing sound into one stereo stream for the audio device.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/sound/MixerVoice.h"

namespace engine {

// Voices are handed over from the frame thread with add(); mix() runs on the
// audio thread, never waits for the frame thread, and drops voices once they
// have ended, so only what plays is decoded or held.
class Mixer {
public:
    explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }
    void add(std::shared_ptr<MixerVoice> voice);
    // Writes `frames` interleaved stereo float frames (overwriting `out`).
    void mix(float* out, int frames);
    // Voices the audio side still holds (for tests and the debug overlay).
    int activeVoices() const { return active_.load(); }

private:
    const int sampleRate_;
    std::mutex incomingMutex_;
    std::vector<std::shared_ptr<MixerVoice>> incoming_;
    std::vector<std::shared_ptr<MixerVoice>> voices_;  // audio thread only
    std::atomic<int> active_{0};
};

}  // namespace engine
