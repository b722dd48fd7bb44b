// The software mixer behind the desktop sound system.
#include "engine/sound/Mixer.h"

#include <algorithm>

#include "engine/sound/DecodeWorker.h"

namespace engine {

bool Mixer::add(MixerVoice* voice) {
    // Only this thread fills a slot and only the audio thread empties one, so an empty slot stays ours.
    for (auto& slot : slots_) {
        if (slot.load(std::memory_order_acquire) == nullptr) {
            active_.fetch_add(1);
            slot.store(voice, std::memory_order_release);
            return true;
        }
    }
    return false;
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    bool wantsDecoding = false;
    for (auto& slot : slots_) {
        MixerVoice* voice = slot.load(std::memory_order_acquire);
        if (!voice) continue;
        if (voice->mixInto(out, frames)) {
            wantsDecoding = wantsDecoding || voice->wantsDecoding();
            continue;
        }
        slot.store(nullptr, std::memory_order_release);
        active_.fetch_sub(1);
        voice->releaseFromAudio();  // the last touch: the frame thread may free it from here on
    }
    if (wantsDecoding && worker_) worker_->wake();
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
