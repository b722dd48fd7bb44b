// A fixed ring of stereo sample frames passed from one producer thread to one consumer thread without locks.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

// Single producer (the decode worker), single consumer (the audio thread).
// Neither side ever waits or allocates: each sees a contiguous run of frames
// it may write or read, and publishes what it used with a commit. Frames are
// interleaved stereo floats.
class SampleRing {
public:
    // The capacity is rounded up to a power of two.
    explicit SampleRing(int capacityFrames);
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    int capacity() const { return static_cast<int>(mask_ + 1); }

    // Producer side.
    int writable() const;
    // The next contiguous free run, at most `frames` long; `frames` becomes its length.
    float* writeSpace(int& frames);
    void commitWrite(int frames);

    // Consumer side.
    int readable() const;
    // The next contiguous run of written frames, at most `frames` long.
    const float* readSpace(int& frames);
    void commitRead(int frames);

private:
    const uint64_t mask_;
    std::vector<float> samples_;
    // Running totals of frames written and read; their difference is the fill.
    alignas(64) std::atomic<uint64_t> written_{0};
    alignas(64) std::atomic<uint64_t> read_{0};
};

}  // namespace engine
