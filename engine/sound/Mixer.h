// Mixes every playing sound into one stereo stream for the audio device.
#pragma once

#include <array>
#include <atomic>

#include "engine/sound/MixerVoice.h"

namespace engine {

class DecodeWorker;

// The frame thread puts voices into free slots with add(); mix() runs on the
// audio thread and only reads the voices' decoded rings: it never locks,
// allocates, frees or reads a file. A voice that has ended or was stopped
// leaves its slot and is marked released from the audio side; the frame
// thread frees it later.
class Mixer {
public:
    // Room for every voice that may play plus as many that are still being let go.
    static constexpr int kSlots = 32;

    // `worker` (may be null) is woken when a ring runs low.
    explicit Mixer(int sampleRate, DecodeWorker* worker = nullptr) : sampleRate_(sampleRate), worker_(worker) {}

    int sampleRate() const { return sampleRate_; }
    // Frame thread; false when every slot is taken.
    bool add(MixerVoice* voice);
    // Writes `frames` interleaved stereo float frames (overwriting `out`).
    void mix(float* out, int frames);
    // Voices the audio side still holds (for tests and the debug overlay).
    int activeVoices() const { return active_.load(); }

private:
    const int sampleRate_;
    DecodeWorker* const worker_;
    std::array<std::atomic<MixerVoice*>, kSlots> slots_{};
    std::atomic<int> active_{0};
};

}  // namespace engine
