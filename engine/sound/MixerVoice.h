// One sound being played, shared by three threads: set on the frame thread, decoded on the worker, mixed on the audio thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/sound/OggStream.h"
#include "engine/sound/SampleRing.h"

namespace engine {

// The decode worker fills the voice's ring ahead of the audio thread, which
// only reads from it: no file is read, nothing is decoded, allocated or freed
// inside the audio callback. Each method says the one thread it belongs to;
// the threads meet only through atomics and the lock-free ring.
//
// Lifetime: the frame thread makes the voice and frees it, once both the
// worker (after retire) and the audio thread (after it ended or was stopped)
// have let it go; released() says when.
class MixerVoice {
public:
    // Frames decoded ahead: about 0.37 s at 44.1 kHz, 128 KiB, whatever the track's length.
    static constexpr int kRingFrames = 16384;
    // The audio thread asks for more once the ring holds less than this.
    static constexpr int kLowWaterFrames = kRingFrames * 3 / 4;
    // Decoded before the voice is heard at all.
    static constexpr int kFirstBufferFrames = 4096;

    MixerVoice(std::string path, int outputRate, bool loop, float volume);
    ~MixerVoice();
    MixerVoice(const MixerVoice&) = delete;
    MixerVoice& operator=(const MixerVoice&) = delete;

    const std::string& path() const { return path_; }

    // Frame thread.
    void setVolume(float volume) { volume_.store(volume, std::memory_order_relaxed); }
    void setPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
    void requestStop() { stop_.store(true, std::memory_order_release); }
    bool stopRequested() const { return stop_.load(std::memory_order_acquire); }
    // Played to its end, or its file could not be opened.
    bool ended() const { return finished_.load(std::memory_order_acquire) || failed(); }
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // Why the file did not open; read only once failed() is true.
    const std::string& error() const { return error_; }
    // Decoded frames waiting to be mixed (0 before the first buffer).
    int bufferedFrames() const;
    bool released() const {
        return workerReleased_.load(std::memory_order_acquire) && audioReleased_.load(std::memory_order_acquire);
    }

    // Decode worker.
    // Opens the file and decodes the first buffer; false (failed() set) if it cannot.
    bool open();
    bool needsDecoding() const;
    // Free room in the ring, in frames (0 before it is open).
    int roomFrames() const;
    // Decodes up to `maxFrames` into the ring; answers how many it wrote.
    int decode(int maxFrames);
    // Closes the file; the worker never touches the voice afterwards.
    void close();

    // Audio thread. Adds `frames` stereo frames into `out` and answers whether
    // the voice goes on; once false, the caller drops it and calls
    // releaseFromAudio(). Volume changes ramp over the block so they never click.
    bool mixInto(float* out, int frames);
    bool wantsDecoding() const;
    void releaseFromAudio() { audioReleased_.store(true, std::memory_order_release); }

private:
    const std::string path_;
    const int outputRate_;
    const bool loop_;

    std::unique_ptr<OggStream> stream_;  // worker only
    std::unique_ptr<SampleRing> ring_;   // made by the worker before ready_, read by the audio thread after
    std::string error_;                  // written by the worker before failed_
    float gain_ = 0.0f;                  // audio thread only

    std::atomic<float> volume_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    std::atomic<bool> endOfStream_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> workerReleased_{false};
    std::atomic<bool> audioReleased_{false};
};

}  // namespace engine
