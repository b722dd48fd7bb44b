// The software mixer behind the desktop sound system.
#include "engine/sound/Mixer.h"

#include <algorithm>

namespace engine {

void Mixer::add(std::shared_ptr<MixerVoice> voice) {
    std::lock_guard lock(incomingMutex_);
    incoming_.push_back(std::move(voice));
    active_.fetch_add(1);
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    {
        // Never wait on the frame thread: new voices join on a later block if it holds the lock.
        std::unique_lock lock(incomingMutex_, std::try_to_lock);
        if (lock.owns_lock() && !incoming_.empty()) {
            voices_.insert(voices_.end(), std::make_move_iterator(incoming_.begin()),
                           std::make_move_iterator(incoming_.end()));
            incoming_.clear();
        }
    }
    for (auto& v : voices_) v->mixInto(out, frames);
    const auto removed = std::erase_if(voices_, [](const auto& v) { return v->ended(); });
    if (removed) active_.fetch_sub(static_cast<int>(removed));
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
