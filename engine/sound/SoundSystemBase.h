// The bookkeeping every sound system shares: names, groups, handles, volumes and fades.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/sound/SoundSystem.h"

namespace engine {

// Keeps what is playing, in which group, at what volume, and moves fades along
// the time handed to update() — never the audio thread's wall time — so volumes
// are the same on every machine and in every test. A backend hears about each
// change through the protected hooks and makes the sound that goes with it.
class SoundSystemBase : public SoundSystem {
public:
    // More simultaneous sounds than this is a fault in the caller; play() refuses them.
    static constexpr int kMaxVoices = 16;

    bool has(const std::string& name) const override { return sounds_.count(name) != 0; }
    SoundHandle play(const std::string& name, const std::string& group, bool loop, float volume) override;
    void fadeTo(SoundHandle handle, float volume, int millis) override;
    void fadeGroupTo(const std::string& group, float volume, int millis) override;
    void fadeOutAndStop(SoundHandle handle, int millis) override;
    void pause(const std::string& group) override;
    void resume(const std::string& group) override;
    void pause(SoundHandle handle) override;
    void resume(SoundHandle handle) override;
    void stop(const std::string& group) override;
    void stop(SoundHandle handle) override;
    bool isPlaying(SoundHandle handle) const override { return voices_.count(handle) != 0; }
    bool isPaused(SoundHandle handle) const override;
    float volumeOf(SoundHandle handle) const override;
    void update(int64_t millisSinceStart) override;

    // The sounds now playing in a group, oldest first.
    std::vector<SoundHandle> playingIn(const std::string& group) const;
    int playingCount() const { return static_cast<int>(voices_.size()); }

protected:
    struct Sound {
        std::string path;
        int64_t durationMillis = -1;  // -1: unknown, the backend reports the end
    };

    void addSound(const std::string& name, Sound sound);
    void removeSound(const std::string& name) { sounds_.erase(name); }
    // Logs a missing or unusable sound the first time only.
    void reportOnce(const std::string& name, const std::string& line);

    // Backend hooks, all on the frame thread. startVoice may refuse (the sound plays nothing).
    virtual bool startVoice(SoundHandle, const Sound&, bool /*loop*/, float /*volume*/) { return true; }
    virtual void voiceVolume(SoundHandle, float) {}
    virtual void voicePaused(SoundHandle, bool) {}
    virtual void voiceStopped(SoundHandle) {}
    // True when the backend ran out of sound before the expected end (a damaged file).
    virtual bool voiceEnded(SoundHandle) const { return false; }

private:
    struct Voice {
        std::string name;
        std::string group;
        int64_t durationMillis = -1;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        int64_t positionMillis = 0;
        bool fading = false;
        bool stopAtFadeEnd = false;
        float fadeFrom = 0;
        float fadeTarget = 0;
        int64_t fadeElapsed = 0;
        int fadeMillis = 0;
    };

    void startFade(SoundHandle handle, Voice& voice, float volume, int millis, bool stopAtEnd);
    void setVolume(SoundHandle handle, Voice& voice, float volume);
    void setPaused(SoundHandle handle, Voice& voice, bool paused);
    void erase(SoundHandle handle);

    std::map<std::string, Sound> sounds_;
    std::map<SoundHandle, Voice> voices_;
    std::set<std::string> reported_;
    SoundHandle nextHandle_ = 1;
    int64_t now_ = 0;
    bool haveTime_ = false;
};

}  // namespace engine
