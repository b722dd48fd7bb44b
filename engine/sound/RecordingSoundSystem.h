// A sound system double for game tests: the real bookkeeping, plus a record of every call.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/sound/SoundSystemBase.h"

namespace engine {

// Behaves as the desktop system does — volumes, fades, pauses and groups run on
// the time handed to update() — but reads no file and makes no sound. Every
// call is written to calls() as one readable line, e.g.
//     "play Menu group=menu loop volume=0.75 -> 1", "fadeTo 1 0 1000", "pause menu".
class RecordingSoundSystem final : public SoundSystemBase {
public:
    // Loads of these names fail as an undecodable file would.
    void makeUnloadable(const std::string& name) { unloadable_.insert(name); }
    // Lets a non-looping sound end by itself after `millis`.
    void setDuration(const std::string& name, int64_t millis) { durations_[name] = millis; }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    bool load(const std::string& name, const std::string& path) override;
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

private:
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::set<std::string> unloadable_;
    std::map<std::string, int64_t> durations_;
    std::vector<std::string> calls_;
};

}  // namespace engine
