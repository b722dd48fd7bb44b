// A silent sound system: keeps the bookkeeping (names, groups, volumes, fades), plays nothing.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/services/SoundSystem.h"

namespace engine {

// Every load succeeds (nothing is read); sounds not loaded play as nothing (handle 0).
class NullSoundSystem : public SoundSystem {
public:
    bool load(const std::string& name, const std::string& path) override;
    bool has(const std::string& name) const override { return names_.count(name) != 0; }
    SoundHandle play(const std::string& name, const std::string& group, bool loop, float volume) override;
    void fadeTo(SoundHandle handle, float volume, int millis) override;
    void fadeGroupTo(const std::string& group, float volume, int millis) override;
    void pause(const std::string& group) override;
    void resume(const std::string& group) override;
    void stop(const std::string& group) override;
    void stop(SoundHandle handle) override;
    bool isPlaying(SoundHandle handle) const override;
    // Gives 0 for an unknown handle; during a fade, the value is the one the last update worked
    // out.
    float volumeOf(SoundHandle handle) const override;
    void update(int64_t millisSinceStart) override;

    // A paused voice still counts as playing, so this is the way to tell the two apart; an unknown
    // handle gives false.
    bool isPaused(SoundHandle handle) const;

private:
    // One entry per successful play call, so the same name can be present several times, each with
    // its own volume and fade. The other fade fields matter only while `fading` is true.
    struct Voice {
        std::string name;
        std::string group;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        float fadeFrom = 1;
        float fadeTarget = 1;
        int64_t fadeStart = 0;
        int fadeMillis = 0;
        bool fading = false;
    };
    void startFade(Voice& voice, float volume, int millis);

    std::set<std::string> names_;
    std::map<SoundHandle, Voice> voices_;
    // Starts at 1 because 0 is what play returns for a sound that is not loaded. Stopping a voice
    // does not free its number for reuse.
    SoundHandle nextHandle_ = 1;
    // The time given to the last update, 0 before the first one; fadeStart is copied from it.
    int64_t now_ = 0;
};

}  // namespace engine
