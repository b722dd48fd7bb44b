// An Ogg Vorbis file decoded a little at a time into stereo frames at the output rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a probe of a sound file learnt.
struct SoundFileInfo {
    int channels = 0;
    long sampleRate = 0;
    int64_t durationMillis = -1;
};

// Holds the decoder's state and one block of source samples, whatever the
// track's length. Mono is spread to both sides; another sample rate is
// resampled linearly. A looping stream starts again at its end. Not thread
// safe: one thread (the decode worker) opens, reads and closes it.
class OggStream {
public:
    // Opens a file; nullptr with `error` set if it is missing or does not decode.
    static std::unique_ptr<OggStream> open(const std::string& path, int outputRate, bool loop, std::string* error);
    // Checks that a file opens and decodes, without keeping anything.
    static bool probe(const std::string& path, SoundFileInfo* info, std::string* error);

    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Writes up to `frames` interleaved stereo frames into `out`; fewer only at
    // the end (or at damage it cannot decode past), after which ended() is true.
    int read(float* out, int frames);
    bool ended() const { return ended_; }

private:
    struct Decoder;
    OggStream();
    bool pull(float& left, float& right);
    bool refill();

    std::unique_ptr<Decoder> decoder_;
    bool loop_ = false;
    bool ended_ = false;
    double step_ = 1.0;  // source frames per output frame
    double frac_ = 0.0;  // position between prev_ and next_
    float prev_[2] = {0, 0};
    float next_[2] = {0, 0};
    std::vector<float> block_;  // interleaved stereo source frames
    int blockFrames_ = 0;
    int blockPos_ = 0;
    bool producedSinceRewind_ = false;
};

}  // namespace engine
