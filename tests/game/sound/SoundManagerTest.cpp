// The game's music rules over the recording sound double: menus per mode, layer tracks per group, fades and pauses.
#include "game/manager/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/sound/RecordingSoundSystem.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/GameRuntime.h"
#include "game/data/GameData.h"
#include "tests/support/TempDir.h"

namespace quiblo {
namespace {

using engine::SoundHandle;
using Calls = std::vector<std::string>;

// The shipped level table and the generated tracks, loaded as at start-up,
// over a sound double that records every call and moves fades on the time
// the test hands it.
class SoundManagerTest : public ::testing::Test {
protected:
    // Each test runs in a fresh game runtime: its own services, data and music state.
    void SetUp() override { start(); }

    // Assets is handed the plain pointer from loader.get(), so it is told to let go here, before
    // the fixture's loader member is destroyed.
    void TearDown() override { Assets::loadManager(nullptr); }

    // The order matters: the sound double goes in before the tracks are loaded, and Common::init
    // has to run before setPuzzleMode, which works through Common::Data. A failed ASSERT_TRUE
    // returns from start() alone, so a test that calls it directly carries on after the failure.
    void start() {
        now = 0;
        // The services own the double; the fixture keeps a plain pointer, which each start()
        // replaces with the double of the runtime that is current then.
        sound = &engine::services().setSound(std::make_unique<engine::RecordingSoundSystem>());
        ASSERT_TRUE(Common::init(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json"));
        setPuzzleMode(false);  // a first launch starts in puzzle mode
        loadTracks(QUIBLO_RUNTIME_DIR);
    }

    // Loads every track under base/mobile-assets/mp3-tracks, as the asset queue does.
    void loadTracks(const std::string& base) {
        loader = std::make_unique<engine::AssetManager>(1.0f);
        loader->setBaseDirectory(base);
        loader->enqueueFolder("mobile-assets/mp3-tracks");
        loader->loadQueue();
        Assets::loadManager(loader.get());
        sound->update(now);
        // Whatever was recorded during loading is dropped, so the first take() of a test holds
        // only calls that the test caused.
        sound->clearCalls();
    }

    // Game's loadSounds at start-up.
    void loadSounds() {
        SoundManager::loadLevelGroup(1);
        SoundManager::loadMenu();
        SoundManager::loadMenuPuzzle();
    }

    // The double is given the absolute time in milliseconds, not the step, so now has to keep
    // growing through the whole test. A step of 0 is allowed and repeats the current time.
    void advance(int millis) {
        now += millis;
        sound->update(now);
    }

    // Goes through Common::Data, so it must not be called once a test has reset that pointer.
    void setPuzzleMode(bool puzzle) {
        Common::Data->changeGameMode(puzzle ? Constants::GAMEMODE_PUZZLE : Constants::GAMEMODE_TIMED);
    }

    // Takes the calls recorded since the last take.
    Calls take() {
        // The list is copied before it is cleared. Because taking empties the record, each
        // expectation on take() covers exactly the stretch since the previous one, and a bare
        // take() skips calls a test does not care about.
        Calls calls = sound->calls();
        sound->clearCalls();
        return calls;
    }

    engine::RecordingSoundSystem* sound = nullptr;
    std::unique_ptr<engine::AssetManager> loader;
    // Milliseconds since the last start(), which sets it back to 0.
    int64_t now = 0;
};

TEST_F(SoundManagerTest, EachGroupPlaysTheTrackOfItsLevelsFromTheGeneratedFiles) {
    struct Case {
        int group;
        size_t levels;
        const char* track;
    };
    const Case cases[] = {
        {0, 12, "0-Tutorial"},       {1, 10, "1C-gray-full_01"},    {2, 10, "2B-blue-full_01"},
        {3, 10, "3-orange-full_01"}, {4, 10, "4-aqua-full_01"},     {5, 10, "5-pink-full_01"},
        {6, 10, "6-purple-full_01"}, {7, 10, "7B-green-full_01"},   {8, 10, "8B-red-full_01"},
        {100, 5, "quiblo-christmas"}, {101, 25, "quiblo-puzzle-xmas"},
    };
    // Opened before the first group is loaded, so that a complaint about any track in the table is
    // counted.
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        SoundManager::loadLevelGroup(c.group);
        ASSERT_EQ(SoundManager::tracks().size(), c.levels);
        for (const auto& [index, track] : SoundManager::tracks()) EXPECT_EQ(track, c.track) << index;
        // Tracks are keyed by level index. For group 0, 12 entries with a highest key of 11 mean
        // that the indices run from 0 without a gap, as long as none is negative.
        EXPECT_EQ(SoundManager::tracks().rbegin()->first, static_cast<int>(c.levels) - 1);
        SoundManager::loadLevel(0);
        EXPECT_EQ(SoundManager::playing(), c.track);
        EXPECT_TRUE(sound->isPlaying(SoundManager::currentHandle()));
        // Stops the track at once, so the next group starts from silence and not with a cross-fade
        // from this one.
        SoundManager::stopAll();
    }
    EXPECT_EQ(log.lineCount(), 0) << "every track of the table was generated: " << log.text();
}

TEST_F(SoundManagerTest, ANewGroupCrossFadesItsTrackOverOneSecond) {
    loadSounds();
    // Index 9 is the last of the ten levels in group 1, so the next step is the move from one
    // group to the next.
    SoundManager::loadLevel(9);
    const SoundHandle gray = SoundManager::currentHandle();
    advance(5000);
    take();

    SoundManager::loadLevelGroup(2);
    SoundManager::loadLevel(0);
    const SoundHandle blue = SoundManager::currentHandle();
    // The new track starts at full volume before the old one is told to fade. The number after the
    // arrow is the handle that play returned, and fadeOutAndStop takes a handle and a length in
    // milliseconds.
    EXPECT_EQ(take(), (Calls{"play 2B-blue-full_01 group=currGroupBG loop volume=1 -> 2", "fadeOutAndStop 1 1000"}));
    EXPECT_EQ(SoundManager::playing(), "2B-blue-full_01");

    struct Step {
        int at;
        float gray;
        bool grayPlays;
    };
    // The fade is linear, 1 - t / 1000: 0.5 at 500 ms and 0.001 at 999 ms, where the track still
    // counts as playing. It stops only when the full second is reached.
    const Step steps[] = {{0, 1.0f, true}, {500, 0.5f, true}, {999, 0.001f, true}, {1000, 0.0f, false}};
    int at = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The steps hold times since the fade began, so they are turned into differences here: 0,
        // 500, 499 and 1 ms.
        advance(s.at - at);
        at = s.at;
        EXPECT_NEAR(sound->volumeOf(gray), s.gray, 1e-4);
        EXPECT_EQ(sound->isPlaying(gray), s.grayPlays);
        EXPECT_FLOAT_EQ(sound->volumeOf(blue), 1.0f);
    }
    EXPECT_EQ(sound->playingIn(SoundManager::GROUP_LAYERS), std::vector<SoundHandle>{blue});
}

TEST_F(SoundManagerTest, LayersOfOneGroupCarryTheTrackOn) {
    loadSounds();
    // Ten layers of 20 seconds each must leave a single play call: loading a level whose track is
    // already playing touches neither its volume nor its position.
    for (int layer = 0; layer < 10; ++layer) {
        SoundManager::loadLevel(layer);
        advance(20'000);
    }
    EXPECT_EQ(take(), (Calls{"play 1C-gray-full_01 group=currGroupBG loop volume=1 -> 1"}));
    EXPECT_TRUE(sound->isPlaying(1));
}

TEST_F(SoundManagerTest, ALayerWithoutATrackFadesTheMusicOut) {
    loadSounds();
    SoundManager::loadLevel(3);
    take();
    // An index outside the group's table asks for silence. This differs from a track that is
    // listed but not installed, which leaves the current music alone.
    SoundManager::loadLevel(42);  // no such layer in the group
    EXPECT_EQ(take(), (Calls{"fadeOutAndStop 1 1000"}));
    // The name is forgotten as soon as the fade is requested, although the sound itself stays
    // audible for another second.
    EXPECT_EQ(SoundManager::playing(), std::nullopt);
    advance(1000);
    EXPECT_FALSE(sound->isPlaying(1));
    SoundManager::loadLevel(42);
    EXPECT_EQ(take(), Calls{}) << "nothing left to fade";
    // The first instance has been stopped, so the track starts anew under handle 2.
    SoundManager::loadLevel(4);
    EXPECT_EQ(take(), (Calls{"play 1C-gray-full_01 group=currGroupBG loop volume=1 -> 2"}));
}

TEST_F(SoundManagerTest, AfterGameOverContinuingOrRetryingStartsTheTrackAgain) {
    loadSounds();
    SoundManager::loadLevel(6);
    advance(30'000);
    // This cuts the whole layer group at once instead of fading it. It also forgets the track
    // name, and that is why loading the same level 6 below plays the track again where it would
    // otherwise just carry on.
    SoundManager::stopAll();  // game over
    EXPECT_FALSE(sound->isPlaying(1));
    EXPECT_EQ(SoundManager::playing(), std::nullopt);
    SoundManager::loadLevel(6);  // continueGame
    EXPECT_EQ(take(), (Calls{"play 1C-gray-full_01 group=currGroupBG loop volume=1 -> 1", "stop currGroupBG",
                             "play 1C-gray-full_01 group=currGroupBG loop volume=1 -> 2"}));
}

TEST_F(SoundManagerTest, TheMenuTrackOfTheModeIsLoadedOnFirstUseAndPlaysAtThreeQuarters) {
    struct Case {
        bool puzzle;
        const char* play;
    };
    const Case cases[] = {{false, "play Menu group=menu loop volume=0.75 -> 1"},
                          {true, "play quiblo-christmas group=menu loop volume=0.75 -> 1"}};
    auto outer = std::move(loader);  // kept for the test's own runtime, where it was made
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        GameRuntime runtime;  // a fresh launch
        // Declared after the runtime, so it ends before the runtime is destroyed. While it is
        // open, the services, the game data and the music state are those of this launch.
        GameRuntime::Scope scope(runtime);
        // Installs a new double in the new runtime. Its handles count from 1 again, so both cases
        // can expect handle 1.
        start();
        setPuzzleMode(c.puzzle);
        SoundManager::playMenu();  // without loadMenu or loadMenuPuzzle first
        EXPECT_EQ(take(), Calls{c.play});
        EXPECT_EQ(c.puzzle ? SoundManager::menuPuzzleHandle() : SoundManager::menuHandle(), 1u);
        // Handle 0 means no sound: the menu track of the other mode must not have been started.
        EXPECT_EQ(c.puzzle ? SoundManager::menuHandle() : SoundManager::menuPuzzleHandle(), 0u);
        SoundManager::playMenu();  // the start screen opened again
        // For a track that is already playing, playMenu only asks for a fade to the menu volume.
        // At full menu volume this changes nothing audible, but it brings back a track that was on
        // its way out.
        EXPECT_EQ(take(), Calls{"fadeTo 1 0.75 1000"}) << "a playing track is not restarted";
        // The loader was made inside this runtime, so it is detached and destroyed while the
        // runtime is still current.
        Assets::loadManager(nullptr);
        loader.reset();
    }
    loader = std::move(outer);
}

TEST_F(SoundManagerTest, SwitchingTheModeCrossFadesTheMenuTracks) {
    loadSounds();
    SoundManager::playMenu();
    advance(10'000);
    take();

    setPuzzleMode(true);
    SoundManager::playMenu();
    // The menus fade the old track first and then start the new one, the reverse of the order used
    // for layers.
    EXPECT_EQ(take(), (Calls{"fadeOutAndStop 1 1000", "play quiblo-christmas group=menu loop volume=0.75 -> 2"}));
    advance(500);
    // Half of the one-second fade from 0.75 is done: 0.75 * 0.5 = 0.375.
    EXPECT_NEAR(sound->volumeOf(1), 0.375f, 1e-4);
    EXPECT_FLOAT_EQ(sound->volumeOf(2), 0.75f);

    // Switched back half-way: the timed track comes back from where its fade is.
    setPuzzleMode(false);
    SoundManager::playMenu();
    // Handle 1 is still playing, so it is faded up again and no new play call is made.
    EXPECT_EQ(take(), (Calls{"fadeOutAndStop 2 1000", "fadeTo 1 0.75 1000"}));
    advance(500);
    // The way back starts at 0.375 and takes a full second, so after half of it the volume is
    // 0.375 + 0.375 / 2 = 0.5625.
    EXPECT_NEAR(sound->volumeOf(1), 0.5625f, 1e-4);
    EXPECT_NEAR(sound->volumeOf(2), 0.375f, 1e-4);
    advance(500);
    EXPECT_NEAR(sound->volumeOf(1), 0.75f, 1e-4);
    EXPECT_FALSE(sound->isPlaying(2)) << "faded to silence and stopped";
    EXPECT_EQ(SoundManager::menuHandle(), 1u);
    EXPECT_EQ(SoundManager::menuPuzzleHandle(), 0u);
}

TEST_F(SoundManagerTest, StartingAGameFadesTheMenuOutAndTheNextMenuStartsItAfresh) {
    loadSounds();
    SoundManager::playMenu();
    advance(3000);
    take();
    SoundManager::stopMenu();
    EXPECT_EQ(take(), (Calls{"fadeOutAndStop 1 1000"}));
    // Letting the fade finish is what forces a new instance later. A menu reopened during the fade
    // would keep handle 1.
    advance(1000);
    EXPECT_FALSE(sound->isPlaying(1));
    EXPECT_EQ(SoundManager::menuHandle(), 0u);
    SoundManager::stopMenu();
    EXPECT_EQ(take(), Calls{});
    SoundManager::playMenu();
    EXPECT_EQ(take(), (Calls{"play Menu group=menu loop volume=0.75 -> 2"}));
}

TEST_F(SoundManagerTest, PausingDuringPlayPausesBothGroupsAndResumeResumesBoth) {
    loadSounds();
    SoundManager::playMenu();
    // Handle 1 is the menu track and handle 2 the layer track. The menu is still fading when the
    // pause comes, so both groups have something to hold.
    SoundManager::stopMenu();  // the game starts: the menu fades out
    SoundManager::loadLevel(0);
    advance(400);
    take();

    SoundManager::pauseAll();
    EXPECT_TRUE(SoundManager::isPaused());
    EXPECT_EQ(take(), (Calls{"pause currGroupBG", "pause menu"}));
    EXPECT_TRUE(sound->isPaused(1));
    EXPECT_TRUE(sound->isPaused(2));
    advance(5000);
    // 400 of 1000 ms had passed before the pause: 0.75 * 0.6 = 0.45. The 5000 ms spent paused must
    // not count towards the fade.
    EXPECT_NEAR(sound->volumeOf(1), 0.45f, 1e-4) << "the menu's fade waits with the pause";

    SoundManager::resumeAll();
    EXPECT_FALSE(SoundManager::isPaused());
    EXPECT_EQ(take(), (Calls{"resume currGroupBG", "resume menu"}));
    EXPECT_FALSE(sound->isPaused(2));
    SoundManager::resumeAll();
    EXPECT_EQ(take(), Calls{}) << "nothing to resume";
    // The 600 ms the fade still had left complete its second, and the menu track stops.
    advance(600);
    EXPECT_FALSE(sound->isPlaying(1));
}

TEST_F(SoundManagerTest, PuttingALayerIntoPlayResumesPausedMusicFirst) {
    loadSounds();
    SoundManager::loadLevel(0);
    SoundManager::pauseAll();  // the restart button
    take();
    SoundManager::loadLevel(0);
    // The pause is lifted for both groups, and as the same track is still current there is no new
    // play call.
    EXPECT_EQ(take(), (Calls{"resume currGroupBG", "resume menu"}));
    EXPECT_FALSE(SoundManager::isPaused());
    EXPECT_FALSE(sound->isPaused(1));
}

TEST_F(SoundManagerTest, StopAllClearsThePause) {
    loadSounds();
    SoundManager::loadLevel(0);
    SoundManager::pauseAll();
    // The flag has to go together with the sounds, or the game would still count as paused with no
    // layer music left to resume.
    SoundManager::stopAll();
    EXPECT_FALSE(SoundManager::isPaused());
    EXPECT_EQ(sound->playingIn(SoundManager::GROUP_LAYERS), std::vector<SoundHandle>{});
}

// Quitting from the pause panel: the menu track, paused while its fade-out ran,
// must be heard again when the start screen opens.
TEST_F(SoundManagerTest, QuittingFromThePausePanelBringsTheMenuMusicBack) {
    loadSounds();
    SoundManager::playMenu();
    SoundManager::stopMenu();  // startGame
    SoundManager::loadLevel(0);
    advance(500);
    SoundManager::pauseAll();  // the pause panel
    SoundManager::stopAll();   // OK on "quit-confirm"
    take();
    SoundManager::playMenu();  // the start screen
    // stopAll cleared the pause flag but left handle 1 paused in the menu group, so playMenu has
    // to resume that handle itself. The new fadeTo also replaces the pending fadeOutAndStop, which
    // would otherwise end the track.
    EXPECT_EQ(take(), (Calls{"resume 1", "fadeTo 1 0.75 1000"}));
    EXPECT_FALSE(sound->isPaused(1));
    advance(1000);
    EXPECT_NEAR(sound->volumeOf(1), 0.75f, 1e-4);
}

TEST_F(SoundManagerTest, TheAppInTheBackgroundOnAMenuPausesOnlyTheMenuMusic) {
    loadSounds();
    SoundManager::playMenu();
    take();
    SoundManager::pauseMenu();
    EXPECT_TRUE(sound->isPaused(1));
    // isPaused reports only a pause made with pauseAll; the menu's own pause does not set it.
    EXPECT_FALSE(SoundManager::isPaused());
    SoundManager::resumeMenu();
    EXPECT_FALSE(sound->isPaused(1));
    EXPECT_EQ(take(), (Calls{"pause menu", "resume menu"}));

    // During an advert over a menu the music stays paused until the advert ends.
    SoundManager::pauseAll();
    SoundManager::pauseMenu();
    // While pauseAll is in force this must do nothing, so coming back to the app cannot start the
    // music under an advert.
    SoundManager::resumeMenu();
    EXPECT_TRUE(sound->isPaused(1));
    SoundManager::resumeAll();
    EXPECT_FALSE(sound->isPaused(1));
}

TEST_F(SoundManagerTest, MissingTracksPlayNothingAndLeaveTheMusicAsItWas) {
    // Only the gray world's track and the timed menu were installed.
    engine::testing::TempDir dir;
    std::filesystem::create_directories(dir.sub("mobile-assets/mp3-tracks"));
    // The files are empty: the tracks only have to be found by name, since the double plays
    // nothing.
    for (const char* name : {"1C-gray-full_01", "Menu"}) std::ofstream(dir.sub("mobile-assets/mp3-tracks/") + name + ".ogg");
    loadTracks(dir.path());
    // Opened before loadSounds, because the puzzle menu track is already looked up there and its
    // absence is logged.
    engine::LogCapture log;
    loadSounds();

    SoundManager::loadLevel(9);
    SoundManager::loadLevelGroup(2);
    SoundManager::loadLevel(0);
    SoundManager::loadLevel(1);
    // Group 2 lists a track that is not installed, so the gray track plays on without a fade or a
    // restart.
    EXPECT_EQ(take(), (Calls{"play 1C-gray-full_01 group=currGroupBG loop volume=1 -> 1"}));
    EXPECT_EQ(SoundManager::playing(), "1C-gray-full_01");
    EXPECT_TRUE(sound->isPlaying(1));

    SoundManager::playMenu();
    setPuzzleMode(true);
    SoundManager::playMenu();  // the timed track fades; there is no puzzle track to come in
    EXPECT_EQ(take(), (Calls{"play Menu group=menu loop volume=0.75 -> 2", "fadeOutAndStop 2 1000"}));
    EXPECT_EQ(SoundManager::menuPuzzleHandle(), 0u);
    // Both missing tracks are asked for a second time here, to show that a repeated lookup adds no
    // further log line.
    SoundManager::loadLevel(2);
    SoundManager::playMenu();
    EXPECT_EQ(log.lineCount(), 2) << "each missing track is named once: " << log.text();
    EXPECT_TRUE(log.contains("2B-blue-full_01")) << log.text();
    EXPECT_TRUE(log.contains("quiblo-christmas")) << log.text();
}

TEST_F(SoundManagerTest, WithoutPlayerDataTheTimedMenuPlaysAndNoGroupHasTracks) {
    // Without the data there is neither a group table nor a game mode to read, so the calls below
    // have to fall back without touching it.
    Common::Data.reset();
    SoundManager::loadLevelGroup(1);
    EXPECT_TRUE(SoundManager::tracks().empty());
    SoundManager::loadLevel(0);
    SoundManager::playMenu();
    EXPECT_EQ(take(), (Calls{"play Menu group=menu loop volume=0.75 -> 1"}));
}

TEST_F(SoundManagerTest, TheMusicStateBelongsToItsRuntime) {
    loadSounds();
    SoundManager::loadLevel(0);
    SoundManager::pauseAll();
    {
        GameRuntime other;
        // Inside this scope SoundManager reads the state of the new runtime. When the block ends
        // the outer runtime is current again, with its track, its pause and its handle unchanged.
        GameRuntime::Scope scope(other);
        EXPECT_TRUE(SoundManager::tracks().empty());
        EXPECT_EQ(SoundManager::playing(), std::nullopt);
        EXPECT_FALSE(SoundManager::isPaused());
        EXPECT_EQ(SoundManager::currentHandle(), 0u);
    }
    EXPECT_EQ(SoundManager::playing(), "1C-gray-full_01");
    EXPECT_TRUE(SoundManager::isPaused());
    EXPECT_EQ(SoundManager::currentHandle(), 1u);
}

}  // namespace
}  // namespace quiblo
