// The silent sound system's bookkeeping.
#include "engine/services/NullSoundSystem.h"

#include <algorithm>
#include <vector>

namespace engine {

// Tracks sounds as voices in a map: load records a name, play adds a voice for a known name, and
// the other calls find voices by handle or group. Time moves only in update, which stores now_ and
// advances the running fades, so a new fade counts from the last update. A voice stays in the map
// until it is stopped; neither its loop flag nor a fade to zero ends it.
bool NullSoundSystem::load(const std::string& name, const std::string&) {
    names_.insert(name);
    return true;
}

SoundHandle NullSoundSystem::play(const std::string& name, const std::string& group, bool loop, float volume) {
    if (!has(name)) return 0;
    SoundHandle h = nextHandle_++;
    Voice v;
    v.name = name;
    v.group = group;
    v.loop = loop;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    voices_[h] = v;
    return h;
}

// A duration of zero or less sets the volume at once, which also keeps update from dividing by
// zero. Otherwise the fade starts at the present volume, so one that interrupts another carries on
// without a jump.
void NullSoundSystem::startFade(Voice& voice, float volume, int millis) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (millis <= 0) {
        voice.volume = volume;
        voice.fading = false;
        return;
    }
    voice.fadeFrom = voice.volume;
    voice.fadeTarget = volume;
    voice.fadeStart = now_;
    voice.fadeMillis = millis;
    voice.fading = true;
}

void NullSoundSystem::fadeTo(SoundHandle handle, float volume, int millis) {
    auto it = voices_.find(handle);
    if (it != voices_.end()) startFade(it->second, volume, millis);
}

void NullSoundSystem::fadeGroupTo(const std::string& group, float volume, int millis) {
    for (auto& [h, v] : voices_) {
        if (v.group == group) startFade(v, volume, millis);
    }
}

void NullSoundSystem::pause(const std::string& group) {
    for (auto& [h, v] : voices_) {
        if (v.group == group) v.paused = true;
    }
}

void NullSoundSystem::resume(const std::string& group) {
    for (auto& [h, v] : voices_) {
        if (v.group == group) v.paused = false;
    }
}

void NullSoundSystem::stop(const std::string& group) {
    std::erase_if(voices_, [&](const auto& entry) { return entry.second.group == group; });
}

void NullSoundSystem::stop(SoundHandle handle) { voices_.erase(handle); }

bool NullSoundSystem::isPlaying(SoundHandle handle) const { return voices_.count(handle) != 0; }

bool NullSoundSystem::isPaused(SoundHandle handle) const {
    auto it = voices_.find(handle);
    return it != voices_.end() && it->second.paused;
}

float NullSoundSystem::volumeOf(SoundHandle handle) const {
    auto it = voices_.find(handle);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

void NullSoundSystem::update(int64_t millisSinceStart) {
    now_ = millisSinceStart;
    for (auto& [h, v] : voices_) {
        // Paused voices are not skipped, so their fades go on.
        if (!v.fading) continue;
        // A fade from 1 to 0 over 400 ms that began at 1000 has t = 0.25 at 1100, giving volume
        // 0.75. From 1400 on it takes the exact target and ends.
        double t = double(now_ - v.fadeStart) / v.fadeMillis;
        if (t >= 1) {
            v.volume = v.fadeTarget;
            v.fading = false;
        } else if (t > 0) {
            v.volume = static_cast<float>(v.fadeFrom + (v.fadeTarget - v.fadeFrom) * t);
        }
    }
}

}  // namespace engine
