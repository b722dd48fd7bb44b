// The music façade over the engine's sound groups.
#include "game/manager/SoundManager.h"

#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/data/GameData.h"

namespace quiblo {
namespace {

engine::SoundSystem& sound() { return engine::services().sound(); }

}  // namespace

SoundManager::State& SoundManager::state() { return GameRuntime::current().sound; }

std::optional<SoundManager::Track> SoundManager::findTrack(const std::string& name) {
    // The asset lookup logs a name it does not have, once.
    if (name.empty() || Assets::getSFX(name).empty()) return std::nullopt;
    return Track{name, 0};
}

bool SoundManager::isPlaying(const std::optional<Track>& track) {
    return track && track->handle != 0 && sound().isPlaying(track->handle);
}

void SoundManager::fadeIn(std::optional<Track>& track) {
    if (!track) return;  // never loaded: nothing to play
    if (isPlaying(track)) {
        // Still fading out (or held by a pause that stopAll cleared): bring it back from where it is.
        if (sound().isPaused(track->handle)) sound().resume(track->handle);
        sound().fadeTo(track->handle, MENU_VOLUME, FADE_MILLIS);
        return;
    }
    track->handle = sound().play(track->name, GROUP_MENU, true, MENU_VOLUME);
}

void SoundManager::fadeOut(const std::optional<Track>& track) {
    if (!isPlaying(track)) return;
    // A paused track would wait at its volume for ever; let its fade run out.
    if (sound().isPaused(track->handle)) sound().resume(track->handle);
    sound().fadeOutAndStop(track->handle, FADE_MILLIS);
}

void SoundManager::loadLevelGroup(int group) {
    State& s = state();
    s.tracks.clear();
    if (!Common::Data) return;
    for (const Level* level : Common::Data->getTimedGroup(group)) s.tracks[level->GroupLevelIndex] = level->Music;
}

void SoundManager::loadMenu() { state().menu = findTrack(Constants::SOUND_MENU); }

void SoundManager::loadMenuPuzzle() { state().menuPuzzle = findTrack(Constants::SOUND_MENU_PUZZLE); }

void SoundManager::playMenu() {
    State& s = state();
    const bool puzzle = Common::Data && Common::Data->isPuzzleMode();
    if (puzzle && !s.menuPuzzle) loadMenuPuzzle();
    if (!puzzle && !s.menu) loadMenu();
    std::optional<Track>& mine = puzzle ? s.menuPuzzle : s.menu;
    const std::optional<Track>& other = puzzle ? s.menu : s.menuPuzzle;
    fadeOut(other);
    fadeIn(mine);
}

void SoundManager::stopMenu() {
    State& s = state();
    fadeOut(s.menu);
    fadeOut(s.menuPuzzle);
}

void SoundManager::pauseMenu() { sound().pause(GROUP_MENU); }

void SoundManager::resumeMenu() {
    if (state().paused) return;
    sound().resume(GROUP_MENU);
}

void SoundManager::loadLevel(int index) {
    State& s = state();
    const auto entry = s.tracks.find(index);
    if (s.paused) resumeAll();

    if (entry == s.tracks.end() || entry->second.empty()) {
        fadeOut(s.current);
        s.current.reset();
        s.playing.reset();
        return;
    }
    const std::string& name = entry->second;
    // The same track runs on across layers; one whose sound has gone (its file
    // could not be read) is started again.
    if (s.playing == name && isPlaying(s.current)) return;

    std::optional<Track> next = findTrack(name);
    if (!next) return;  // nothing to play: the music stays as it is
    next->handle = sound().play(name, GROUP_LAYERS, true, LAYER_VOLUME);
    if (next->handle == 0) return;

    s.last = s.current;
    s.current = next;
    s.playing = name;
    if (s.last) {
        if (s.last->name != name) fadeOut(s.last);  // the two tracks cross-fade
        else if (s.last->handle) sound().stop(s.last->handle);
        s.last.reset();
    }
}

void SoundManager::stopAll() {
    State& s = state();
    sound().stop(GROUP_LAYERS);
    s.playing.reset();
    s.current.reset();
    s.last.reset();
    s.paused = false;
}

void SoundManager::pauseAll() {
    state().paused = true;
    sound().pause(GROUP_LAYERS);
    sound().pause(GROUP_MENU);
}

void SoundManager::resumeAll() {
    State& s = state();
    if (!s.paused) return;
    s.paused = false;
    sound().resume(GROUP_LAYERS);
    sound().resume(GROUP_MENU);
}

const std::map<int, std::string>& SoundManager::tracks() { return state().tracks; }

std::optional<std::string> SoundManager::playing() { return state().playing; }

bool SoundManager::isPaused() { return state().paused; }

engine::SoundHandle SoundManager::currentHandle() {
    const auto& c = state().current;
    return isPlaying(c) ? c->handle : 0;
}

engine::SoundHandle SoundManager::menuHandle() {
    const auto& m = state().menu;
    return isPlaying(m) ? m->handle : 0;
}

engine::SoundHandle SoundManager::menuPuzzleHandle() {
    const auto& m = state().menuPuzzle;
    return isPlaying(m) ? m->handle : 0;
}

}  // namespace quiblo
