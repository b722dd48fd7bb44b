// The recording sound double.
#include "engine/sound/RecordingSoundSystem.h"

#include <cstdio>

namespace engine {
namespace {

// Writes each overridden call as a line of text and leaves the bookkeeping to SoundSystemBase.
// Group calls write one line, then walk playingIn() with qualified base calls, since a virtual
// call would land in the overrides here and add a line per sound. Most lines are written before
// the base acts, but play() has to run the base first because its line ends with the handle.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

bool RecordingSoundSystem::load(const std::string& name, const std::string& path) {
    const bool ok = unloadable_.count(name) == 0;
    record("load " + name + " " + path + (ok ? "" : " -> failed"));
    if (!ok) {
        // An earlier successful load under this name is dropped too, so a later play() finds
        // nothing.
        removeSound(name);
        reportOnce(name, "sound: \"" + name + "\" not loaded: " + path + " does not decode");
        return false;
    }
    auto d = durations_.find(name);
    // The duration is copied here, so setDuration() has to come before load(). Without one the
    // sound has length -1 and lasts until it is stopped or faded out.
    addSound(name, {path, d == durations_.end() ? -1 : d->second});
    return true;
}

SoundHandle RecordingSoundSystem::play(const std::string& name, const std::string& group, bool loop, float volume) {
    const SoundHandle h = SoundSystemBase::play(name, group, loop, volume);
    // A refused play is recorded as well, ending in "-> 0". The volume shown is the one asked for,
    // before the base clamps it: 1.5 is written although the sound plays at 1.
    record("play " + name + " group=" + group + (loop ? " loop" : " once") + " volume=" + number(volume) + " -> " +
           std::to_string(h));
    return h;
}

void RecordingSoundSystem::fadeTo(SoundHandle handle, float volume, int millis) {
    record("fadeTo " + std::to_string(handle) + " " + number(volume) + " " + std::to_string(millis));
    SoundSystemBase::fadeTo(handle, volume, millis);
}

void RecordingSoundSystem::fadeGroupTo(const std::string& group, float volume, int millis) {
    record("fadeGroupTo " + group + " " + number(volume) + " " + std::to_string(millis));
    // The base fades each member through fadeTo; record the group call only.
    for (SoundHandle h : playingIn(group)) SoundSystemBase::fadeTo(h, volume, millis);
}

void RecordingSoundSystem::fadeOutAndStop(SoundHandle handle, int millis) {
    record("fadeOutAndStop " + std::to_string(handle) + " " + std::to_string(millis));
    SoundSystemBase::fadeOutAndStop(handle, millis);
}

void RecordingSoundSystem::pause(const std::string& group) {
    record("pause " + group);
    for (SoundHandle h : playingIn(group)) SoundSystemBase::pause(h);
}

void RecordingSoundSystem::resume(const std::string& group) {
    record("resume " + group);
    for (SoundHandle h : playingIn(group)) SoundSystemBase::resume(h);
}

void RecordingSoundSystem::pause(SoundHandle handle) {
    record("pause " + std::to_string(handle));
    SoundSystemBase::pause(handle);
}

void RecordingSoundSystem::resume(SoundHandle handle) {
    record("resume " + std::to_string(handle));
    SoundSystemBase::resume(handle);
}

void RecordingSoundSystem::stop(const std::string& group) {
    record("stop " + group);
    // playingIn() returns a copy of the handles, so stopping sounds does not disturb the loop.
    for (SoundHandle h : playingIn(group)) SoundSystemBase::stop(h);
}

void RecordingSoundSystem::stop(SoundHandle handle) {
    record("stop " + std::to_string(handle));
    SoundSystemBase::stop(handle);
}

}  // namespace engine
