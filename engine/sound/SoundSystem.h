// The sound service: named sounds played in named groups, with fades.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// 0 is "no sound": what play() answers for a missing or undecodable sound.
using SoundHandle = uint64_t;

// A missing sound is logged once and plays as silence; nothing here throws.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;

    // Registers a sound file under a name; false (logged) if it cannot be used.
    virtual bool load(const std::string& name, const std::string& path) = 0;
    virtual bool has(const std::string& name) const = 0;

    virtual SoundHandle play(const std::string& name, const std::string& group, bool loop, float volume) = 0;

    // Moves the volume linearly to `volume` over `millis` (0 = at once).
    virtual void fadeTo(SoundHandle handle, float volume, int millis) = 0;
    virtual void fadeGroupTo(const std::string& group, float volume, int millis) = 0;
    // Fades to silence over `millis`, then stops the sound (a cross-fade's outgoing track).
    virtual void fadeOutAndStop(SoundHandle handle, int millis) = 0;

    // A paused sound keeps its place and its fade waits with it.
    virtual void pause(const std::string& group) = 0;
    virtual void resume(const std::string& group) = 0;
    virtual void pause(SoundHandle handle) = 0;
    virtual void resume(SoundHandle handle) = 0;
    virtual void stop(const std::string& group) = 0;
    virtual void stop(SoundHandle handle) = 0;

    // True from play() until the sound is stopped or, not looping, has ended; paused counts.
    virtual bool isPlaying(SoundHandle handle) const = 0;
    virtual bool isPaused(SoundHandle handle) const = 0;
    // The current volume, or 0 for a sound that is no longer playing.
    virtual float volumeOf(SoundHandle handle) const = 0;

    // Moves fades along; the frame loop calls it every frame with the clock's milliseconds.
    virtual void update(int64_t millisSinceStart) = 0;
};

}  // namespace engine
