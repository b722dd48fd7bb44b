// One sound being played: an Ogg Vorbis file decoded a little at a time as it is mixed.
#pragma once

#include <atomic>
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

// Streams one file: only the decoder's state and one small block of samples are
// held, whatever the track's length. Settings come from the frame thread through
// atomics; decoding and mixing happen on the audio thread (or a test's thread).
class MixerVoice {
public:
    // Opens a file for playing at `outputRate`; nullptr with `error` set if it is
    // missing or does not decode.
    static std::shared_ptr<MixerVoice> open(const std::string& path, int outputRate, bool loop,
                                            float volume, std::string* error);
    // Checks that a file opens and decodes, without keeping anything.
    static bool probe(const std::string& path, SoundFileInfo* info, std::string* error);

    ~MixerVoice();
    MixerVoice(const MixerVoice&) = delete;
    MixerVoice& operator=(const MixerVoice&) = delete;

    // Frame thread.
    void setVolume(float volume) { volume_.store(volume); }
    void setPaused(bool paused) { paused_.store(paused); }
    void requestStop() { stop_.store(true); }
    bool ended() const { return ended_.load(); }

    // Audio thread: adds `frames` stereo frames into `out`. Volume changes ramp
    // over the block so they never click.
    void mixInto(float* out, int frames);

private:
    struct Decoder;
    MixerVoice() = default;
    bool pull(float& left, float& right);
    bool refill();

    std::unique_ptr<Decoder> decoder_;
    bool loop_ = false;
    double step_ = 1.0;   // source frames per output frame
    double frac_ = 0.0;   // position between prev_ and next_
    float prev_[2] = {0, 0};
    float next_[2] = {0, 0};
    std::vector<float> block_;  // interleaved stereo
    int blockFrames_ = 0;
    int blockPos_ = 0;
    bool producedSinceRewind_ = false;
    float gain_ = 0.0f;

    std::atomic<float> volume_{0.0f};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
};

}  // namespace engine
