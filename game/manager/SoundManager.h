// The game's music: a looping menu track per mode and a looping track per group of layers, with their cross-fades and pauses.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/sound/SoundSystem.h"

namespace quiblo {

// Static façade over one hidden instance (a member of the game runtime) that
// plays the tracks loaded from "mobile-assets/mp3-tracks" through the engine's
// sound service, in two groups: "menu" holds the two menu tracks,
// "currGroupBG" the layer tracks. There are no sound effects and no mute.
//
// Who calls what, from the game controller:
//   at start-up (Game's loadSounds)        loadLevelGroup(1), loadMenu(), loadMenuPuzzle()
//   the start screen opens; mode switched  playMenu()
//   a game starts or restarts              stopMenu()
//   a group is entered                     loadLevelGroup(group)
//   a layer is put into play; continue     loadLevel(GroupLevelIndex)      (Game::startMusic)
//   game over, winner, quit, no next level stopAll()                        (Game::stopMusic)
//   pause panel opens; quit/restart/help   pauseAll()                       (Game::pauseMusic)
//   pause panel closes; BACK on a confirm  resumeAll()                      (Game::resumeMusic)
//   app to the background / back, on a menu pauseMenu() / resumeMenu()
//   an advert starts / ends                pauseAll() / resumeAll()
//
// A track the loaded sounds do not have plays nothing (logged once by the
// asset lookup) and leaves the music as it was. A menu track faded to silence
// is stopped, so no silent track is decoded through a whole game; the next
// playMenu starts it again from the beginning.
class SoundManager {
public:
    SoundManager() = delete;

    static inline const std::string GROUP_MENU = "menu";
    static inline const std::string GROUP_LAYERS = "currGroupBG";
    static constexpr float MENU_VOLUME = 0.75f;
    static constexpr float LAYER_VOLUME = 1.0f;
    static constexpr int FADE_MILLIS = 1000;

    // Keeps the track of every level of `group` by its index in the group
    // (replacing the last group's); a group without levels leaves it empty.
    static void loadLevelGroup(int group);
    // Looks the timed (puzzle) menu track up; if it is loaded, keeps it for playMenu.
    static void loadMenu();
    static void loadMenuPuzzle();
    // The current mode's menu track comes in at 0.75 (from where it is if it is
    // still fading, else from its beginning); the other mode's fades out over 1 s.
    static void playMenu();
    // Both menu tracks fade out over 1 s.
    static void stopMenu();
    static void pauseMenu();
    // Does nothing while pauseAll holds: an advert over a menu stays silent
    // when the app comes back from the background.
    static void resumeMenu();
    // The track of layer `index` of the group: started when it differs from the
    // one playing (which fades out over 1 s as the new one starts), carried on
    // when it is the same, faded out when the layer has none. Resumes paused music first.
    static void loadLevel(int index);
    // Stops the layer music and forgets it, so the next loadLevel starts its
    // track from the beginning; clears the pause.
    static void stopAll();
    static void pauseAll();
    static void resumeAll();

    // Read back (the state dump, tests).
    static const std::map<int, std::string>& tracks();
    // The layer track now playing, if any.
    static std::optional<std::string> playing();
    static bool isPaused();
    // The sound service's handles of the tracks (0 when none is playing).
    static engine::SoundHandle currentHandle();
    static engine::SoundHandle menuHandle();
    static engine::SoundHandle menuPuzzleHandle();

    // The fields of the one instance, held by the current game runtime.
    struct Track {
        std::string name;
        engine::SoundHandle handle = 0;  // 0: not started
    };
    struct State {
        std::map<int, std::string> tracks;  // GroupLevelIndex -> track, for the group loaded last
        std::optional<std::string> playing;  // the layer track now playing
        std::optional<Track> current;        // its instance
        std::optional<Track> last;           // the instance that played before it
        std::optional<Track> menu;           // the timed-mode menu track, once loaded
        std::optional<Track> menuPuzzle;     // the puzzle-mode menu track, once loaded
        bool paused = false;                 // all music paused by pauseAll
    };
    // The current runtime's State.
    static State& state();

private:
    static std::optional<Track> findTrack(const std::string& name);
    static bool isPlaying(const std::optional<Track>& track);
    static void fadeIn(std::optional<Track>& track);
    static void fadeOut(const std::optional<Track>& track);
};

}  // namespace quiblo
