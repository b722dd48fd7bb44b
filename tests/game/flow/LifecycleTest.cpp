// The app sent to the background and brought back: what pauses, what is saved, what waits for RESUME.
#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/manager/SoundManager.h"

namespace quiblo::testing {
namespace {

// Sends the headless app to the background and back and compares what is open, what sounds,
// whether the countdown runs and what has reached the store. background() and foreground() each
// run one frame, so a check after them sees the state that frame left. storedBank() reads the
// saved record while data().Bank is the value in memory, and most save checks here compare the
// two.
class Lifecycle : public FlowTest {
protected:
    // Gives -1 when there is no record, no player section or no bank in it, so a save that never
    // happened cannot pass for a bank of 0.
    int storedBank() {
        const auto stored = engine::services().store().load(GameData::RECORD);
        return stored && stored->contains("player") ? (*stored)["player"].value("bank", -1) : -1;
    }
    void background() {
        app->pushBackground(true);
        frames(1);
    }
    void foreground() {
        app->pushBackground(false);
        frames(1);
    }
};

TEST_F(Lifecycle, DuringPlayThePausePanelOpensTheDataIsSavedAndPlayWaitsForResume) {
    launch();
    press("NEW GAME");
    tapTile(0, 0);
    // Earned since the last layer load: not yet in the store.
    data().updateBank(123);
    // Store and memory must differ here, or the equality after background() would hold even if
    // nothing had been saved.
    ASSERT_NE(storedBank(), data().Bank);
    background();
    EXPECT_EQ(storedBank(), data().Bank);
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    EXPECT_TRUE(Common::isPaused);
    EXPECT_TRUE(SoundManager::isPaused());
    EXPECT_FALSE(game->timer().running());
    foreground();
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    EXPECT_TRUE(SoundManager::isPaused());
    EXPECT_FALSE(game->timer().running());
    // Five frames of one second make 5 s against the fixture's 3 s, so a countdown still running
    // would have opened the game over menu.
    frames(5, 1.0);  // longer than the countdown: it does not move
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    press("RESUME");
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_FALSE(SoundManager::isPaused());
    EXPECT_TRUE(game->timer().running());
    expectFlagsTrue();
}

TEST_F(Lifecycle, OnTheStartScreenOnlyTheMenuMusicPausesAndComesBack) {
    launch();
    ASSERT_NE(SoundManager::menuHandle(), 0u);
    background();
    EXPECT_EQ(openTypes(), (Types{"start"}));
    // The menu music is paused through its own handle in the sound service, and SoundManager's
    // overall pause state stays false.
    EXPECT_FALSE(SoundManager::isPaused());
    auto& sound = engine::services().sound();
    EXPECT_TRUE(sound.isPaused(SoundManager::menuHandle()));
    foreground();
    EXPECT_FALSE(sound.isPaused(SoundManager::menuHandle()));
    EXPECT_EQ(openTypes(), (Types{"start"}));
}

TEST_F(Lifecycle, WithOnlyAnAlertOpenNothingMovesButTheDataIsSaved) {
    launch();
    press("NEW GAME");
    // Sets up by hand what the HUD's confirm buttons lead to: sound paused, alert open, countdown
    // stopped. BACK then has something to resume.
    SoundManager::pauseAll();
    game->showAlert("quit-confirm");
    game->timer().pause();
    frames(1);
    data().updateBank(50);
    background();
    foreground();
    EXPECT_EQ(storedBank(), data().Bank);
    EXPECT_EQ(openTypes(), (Types{"quit-confirm"}));
    expectFlagsTrue();
    press("BACK");
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_TRUE(game->timer().running());
}

TEST_F(Lifecycle, TheTutorialAlertSurvivesATripToTheBackground) {
    launch({.tutorialDone = false});
    press("NEW GAME");
    background();
    foreground();
    EXPECT_EQ(openTypes(), (Types{"tutorial"}));
    press("OK");
    EXPECT_EQ(openTypes(), Types{});
    expectFlagsTrue();
}

TEST_F(Lifecycle, ResumeOnATutorialLayerLeavesItsCountdownStill) {
    launch({.tutorialDone = false, .table = [](FixtureTable& t) { t.at(0, 1).time = 3000; }});
    press("NEW GAME");
    press("OK");
    // Clears the first tutorial layer. The fixture gives the second one no alert, so play goes on
    // there with no panel open and the trip to the background can raise the pause panel.
    tapTile(0, 0);
    ASSERT_EQ(levelIndex(), 1);
    background();
    foreground();
    press("RESUME");
    EXPECT_FALSE(game->timer().running());
    EXPECT_FALSE(SoundManager::isPaused());
}

TEST_F(Lifecycle, PausingTwiceOpensOnePanelAndOneResumeEndsIt) {
    launch();
    press("NEW GAME");
    // Three requests to pause reach the game, two direct and one through the background. A single
    // RESUME must undo them all, so they must not be counted.
    game->pause();
    background();
    game->pause();
    foreground();
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    press("RESUME");
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_FALSE(SoundManager::isPaused());
    EXPECT_TRUE(game->timer().running());
}

TEST_F(Lifecycle, QuittingTheAppSavesWhatWasEarned) {
    launch();
    press("NEW GAME");
    tapTile(0, 0);
    data().updateBank(77);
    const int bank = data().Bank;
    // Destroying the Game is what has to trigger the save; no layer load or trip to the background
    // comes between earning and this line.
    game.reset();
    EXPECT_EQ(storedBank(), bank);
}

TEST_F(Lifecycle, AStoreThatFailsMidGameLosesNothingInPlayAndSaysWhy) {
    launch();
    press("NEW GAME");
    auto* store = dynamic_cast<engine::MemoryStore*>(&engine::services().store());
    ASSERT_NE(store, nullptr);
    store->failSaves("disk full");
    engine::LogCapture log;
    tapTile(0, 0);
    const int bank = data().Bank;
    background();
    foreground();
    EXPECT_TRUE(log.contains("local storage save failed: disk full"));
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    press("RESUME");
    // Group 1 has two layers of one tile: the first tap led from 1-1 to 1-2, this one leads on to
    // group 2.
    tapTile(0, 0);
    EXPECT_EQ(group(), 2);
    EXPECT_GT(data().Bank, bank);
    // Once the store works again the next save has everything.
    store->stopFailing();
    // This save must also hold what was earned while saving failed, since memory kept it all
    // along.
    background();
    EXPECT_EQ(storedBank(), data().Bank);
}

}  // namespace
}  // namespace quiblo::testing
