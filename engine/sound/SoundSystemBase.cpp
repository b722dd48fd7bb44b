// Sound bookkeeping shared by the real mixer and the test doubles.
#include "engine/sound/SoundSystemBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps the books of playing voices and tells the backend of changes through hooks. Public calls
// look a handle up in voices_ and go through startFade(), setVolume(), setPaused() or erase(); a
// handle that is not there is ignored. update() advances positions and fades and ends voices that
// are done. Volumes are clamped to 0..1 on the way in.
float clampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return std::min(v, 1.0f);
}

}  // namespace

void SoundSystemBase::addSound(const std::string& name, Sound sound) {
    sounds_[name] = std::move(sound);
    // Forgetting the report lets a later failure under this name be logged again.
    reported_.erase(name);
}

void SoundSystemBase::reportOnce(const std::string& name, const std::string& line) {
    if (reported_.insert(name).second) log(line);
}

SoundHandle SoundSystemBase::play(const std::string& name, const std::string& group, bool loop, float volume) {
    auto sound = sounds_.find(name);
    if (sound == sounds_.end()) {
        reportOnce(name, "sound: no sound named \"" + name + "\"");
        return 0;
    }
    if (playingCount() >= kMaxVoices) {
        log("sound: too many sounds at once; \"" + name + "\" not played");
        return 0;
    }
    // Handles count up from 1 and are not reused, so 0 stays free for "no sound" and an old handle
    // cannot reach a newer voice. A refused start still uses up its number.
    const SoundHandle handle = nextHandle_++;
    volume = clampVolume(volume);
    // The voice enters the books only once the backend accepts it, so voiceStopped() is not called
    // for a refused one.
    if (!startVoice(handle, sound->second, loop, volume)) return 0;
    Voice v;
    v.name = name;
    v.group = group;
    v.loop = loop;
    v.volume = volume;
    v.durationMillis = sound->second.durationMillis;
    voices_.emplace(handle, std::move(v));
    return handle;
}

void SoundSystemBase::setVolume(SoundHandle handle, Voice& voice, float volume) {
    // An unchanged volume does not reach the backend, as in a fade between equal volumes.
    if (voice.volume == volume) return;
    voice.volume = volume;
    voiceVolume(handle, volume);
}

void SoundSystemBase::setPaused(SoundHandle handle, Voice& voice, bool paused) {
    if (voice.paused == paused) return;
    voice.paused = paused;
    voicePaused(handle, paused);
}

void SoundSystemBase::erase(SoundHandle handle) {
    // The entry goes first, so the hook already sees the sound as not playing. Erasing a handle
    // twice calls the hook once.
    if (voices_.erase(handle)) voiceStopped(handle);
}

void SoundSystemBase::startFade(SoundHandle handle, Voice& voice, float volume, int millis, bool stopAtEnd) {
    volume = clampVolume(volume);
    if (millis <= 0) {
        voice.fading = false;
        setVolume(handle, voice, volume);
        // This destroys the entry that voice refers to, so nothing may touch voice afterwards.
        if (stopAtEnd) erase(handle);
        return;
    }
    voice.fading = true;
    // A new fade replaces the running one and starts from the present volume. A plain fadeTo()
    // during a fade-out therefore also cancels the pending stop.
    voice.stopAtFadeEnd = stopAtEnd;
    voice.fadeFrom = voice.volume;
    voice.fadeTarget = volume;
    voice.fadeElapsed = 0;
    voice.fadeMillis = millis;
}

void SoundSystemBase::fadeTo(SoundHandle handle, float volume, int millis) {
    auto it = voices_.find(handle);
    if (it != voices_.end()) startFade(handle, it->second, volume, millis, false);
}

void SoundSystemBase::fadeOutAndStop(SoundHandle handle, int millis) {
    auto it = voices_.find(handle);
    if (it != voices_.end()) startFade(handle, it->second, 0.0f, millis, true);
}

void SoundSystemBase::fadeGroupTo(const std::string& group, float volume, int millis) {
    // The call is virtual, so a derived class's fadeTo() sees every member of the group.
    for (SoundHandle h : playingIn(group)) fadeTo(h, volume, millis);
}

void SoundSystemBase::pause(const std::string& group) {
    for (SoundHandle h : playingIn(group)) pause(h);
}

void SoundSystemBase::resume(const std::string& group) {
    for (SoundHandle h : playingIn(group)) resume(h);
}

void SoundSystemBase::pause(SoundHandle handle) {
    auto it = voices_.find(handle);
    if (it != voices_.end()) setPaused(handle, it->second, true);
}

void SoundSystemBase::resume(SoundHandle handle) {
    auto it = voices_.find(handle);
    if (it != voices_.end()) setPaused(handle, it->second, false);
}

void SoundSystemBase::stop(const std::string& group) {
    // Works on a copied list, because erase() changes voices_.
    for (SoundHandle h : playingIn(group)) erase(h);
}

void SoundSystemBase::stop(SoundHandle handle) { erase(handle); }

bool SoundSystemBase::isPaused(SoundHandle handle) const {
    auto it = voices_.find(handle);
    return it != voices_.end() && it->second.paused;
}

float SoundSystemBase::volumeOf(SoundHandle handle) const {
    auto it = voices_.find(handle);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

std::vector<SoundHandle> SoundSystemBase::playingIn(const std::string& group) const {
    std::vector<SoundHandle> handles;
    // The map is ordered by handle and handles only grow, which gives oldest first.
    for (const auto& [h, v] : voices_)
        if (v.group == group) handles.push_back(h);
    return handles;
}

void SoundSystemBase::update(int64_t millisSinceStart) {
    // The first call only sets the origin; a clock that runs backwards moves nothing.
    const int64_t delta = haveTime_ ? std::max<int64_t>(0, millisSinceStart - now_) : 0;
    // now_ keeps the highest time seen: after 1000, a call with 900 moves nothing, and 1100 then
    // moves 100.
    if (!haveTime_ || millisSinceStart > now_) now_ = millisSinceStart;
    haveTime_ = true;

    std::vector<SoundHandle> finished;
    for (auto& [h, v] : voices_) {
        if (v.paused) continue;  // a paused sound's time, fade included, stands still
        v.positionMillis += delta;
        if (v.fading) {
            v.fadeElapsed += delta;
            if (v.fadeElapsed >= v.fadeMillis) {
                v.fading = false;
                // Sets the exact target, so a late frame neither overshoots nor leaves a rounding
                // error.
                setVolume(h, v, v.fadeTarget);
                if (v.stopAtFadeEnd) finished.push_back(h);
            } else {
                // Fading from 1 to 0 over 1000 ms, 250 ms in, gives t = 0.25 and a volume of 0.75.
                const double t = static_cast<double>(v.fadeElapsed) / v.fadeMillis;
                setVolume(h, v, static_cast<float>(v.fadeFrom + (v.fadeTarget - v.fadeFrom) * t));
            }
        }
        // Looping sounds and those of unknown length (-1) end only when the backend says so. A
        // handle may be listed twice, by its fade and by its end; the second erase() does nothing.
        if (!v.loop && v.durationMillis >= 0 && v.positionMillis >= v.durationMillis) finished.push_back(h);
        else if (voiceEnded(h)) finished.push_back(h);
    }
    // Erasing waits until here because removing an entry inside the loop would invalidate its
    // iterator.
    for (SoundHandle h : finished) erase(h);
}

}  // namespace engine
