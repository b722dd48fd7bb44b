// Bad input: double presses, presses on panels going away, taps under panels and during tweens, a missing atlas.
#include "FlowTestSupport.h"

#include "engine/analytics/RecordingAnalytics.h"
#include "game/manager/SoundManager.h"

namespace quiblo::testing {
namespace {

class BadInput : public FlowTest {
protected:
    // Two taps at one point, delivered in one frame.
    void doubleTap(engine::Point p) {
        app->touchBegin(0, p.x, p.y);
        app->touchEnd(0, p.x, p.y);
        app->touchBegin(0, p.x, p.y);
        app->touchEnd(0, p.x, p.y);
        frames(1);
    }
    int webEvents(const std::string& action) {
        auto* rec = dynamic_cast<engine::RecordingAnalytics*>(engine::services().webAnalytics());
        int n = 0;
        if (rec) {
            for (const auto& c : rec->callsOf("web", "event")) n += c["action"] == action;
        }
        return n;
    }
};

TEST_F(BadInput, ADoubleTapOnResumeResumesOnce) {
    launch();
    press("NEW GAME");
    game->pause();
    frames(1);
    doubleTap(centreOf(*button("RESUME")));
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_FALSE(SoundManager::isPaused());
    EXPECT_TRUE(game->timer().running());
    expectFlagsTrue();
}

TEST_F(BadInput, ADoubleTapOnRestartRestartsOnce) {
    launch();
    press("NEW GAME");
    frames(4, 1.0);
    ASSERT_EQ(openTypes(), (Types{"gameover"}));
    const int retries = webEvents("game-retry");
    doubleTap(centreOf(*button("RESTART")));
    EXPECT_EQ(webEvents("game-retry"), retries + 1);
    EXPECT_EQ(openTypes(), Types{});
    expectFlagsTrue();
}

TEST_F(BadInput, AKeyboardPressOnAClosedPanelDoesNothing) {
    launch();
    press("NEW GAME");
    game->pause();
    frames(1);
    QuibloButton* resume = button("RESUME");
    ASSERT_NE(resume, nullptr);
    // Closed and replaced within one frame step: the old panel still exists until the step ends.
    game->hideMenu("paused");
    game->pause();
    resume->activate();
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    frames(1);
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    expectFlagsTrue();
}

TEST_F(BadInput, NoTapReachesTheBoardUnderAnOpenPanel) {
    launch();
    press("NEW GAME");
    TileObject* tile = game->gameboard().getTileAt(0, 0, 0);
    ASSERT_NE(tile, nullptr);
    const engine::Point at = tile->localToGlobal({0, 0});
    for (const char* type : {"paused", "quit-confirm"}) {
        SCOPED_TRACE(type);
        if (std::string(type) == "paused") {
            game->pause();
        } else {
            game->showAlert(type);
        }
        frames(1);
        tapAt(at);
        EXPECT_EQ(game->gameboard().getTileAt(0, 0, 0), tile);
        EXPECT_EQ(data().TotalScore, 0);
        if (std::string(type) == "paused") {
            press("RESUME");
        } else {
            press("BACK");
        }
    }
    tapAt(at);
    EXPECT_GT(data().TotalScore, 0);
}

TEST_F(BadInput, TapsDuringTheBannerStillPlayAndTheBannerTakesNone) {
    launch({.beforeGame = [] { Common::Data->setGroupIndex(2); }});
    press("RESUME");
    frames(6, 0.05);  // the banner on its way up
    ASSERT_TRUE(game->notification().visible());
    tapAt(centreOf(game->notification()));
    EXPECT_EQ(openTypes(), Types{});
    tapTile(0, 0);
    EXPECT_EQ(group(), 3);
}

TEST_F(BadInput, TheGameEndsCleanlyWithABannerACountdownAndAPanelUnderWay) {
    launch({.beforeGame = [] { Common::Data->setGroupIndex(2); }});
    press("RESUME");
    game->showAlert("quit-confirm");
    game->showAlert("reward-failed");
    frames(3, 0.05);
    game.reset();
    // The clock goes on without the game; nothing of it is called.
    GameJuggler::get().advanceTime(10);
    EXPECT_EQ(Common::Data->CurrentGroupIndex, 2);
}

TEST_F(BadInput, WithoutTheAtlasNothingIsDrawnButTheFlowHoldsTogether) {
    // Only the fonts: no texture of the game's atlas can be found.
    engine::AssetManager fontsOnly(1.0f);
    fontsOnly.setBaseDirectory(QUIBLO_RUNTIME_DIR);
    fontsOnly.enqueueFolder("mobile-assets/fonts-atlas");
    launch({.loader = &fontsOnly});
    EXPECT_EQ(openTypes(), (Types{"start"}));
    // Nothing can be pressed where nothing is drawn: the answer as the start screen sends it.
    game->hideMenu("start");
    game->startGame(true);
    EXPECT_EQ(group(), 1);
    EXPECT_EQ(game->gameboard().layers().size(), 2u);
    EXPECT_TRUE(game->timer().running());
    game->pause();
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    expectFlagsTrue();
    game.reset();
}

TEST_F(BadInput, WithoutTheMusicTheGamePlaysInSilence) {
    engine::AssetManager noMusic(1.0f);
    noMusic.setBaseDirectory(QUIBLO_RUNTIME_DIR);
    noMusic.enqueueFolder("mobile-assets/1x");
    noMusic.enqueueFolder("mobile-assets/fonts-atlas");
    launch({.loader = &noMusic});
    EXPECT_EQ(SoundManager::menuHandle(), 0u);
    press("NEW GAME");
    EXPECT_EQ(SoundManager::playing(), std::nullopt);
    tapTile(0, 0);
    EXPECT_EQ(levelIndex(), 1);
    game->pause();
    press("RESUME");
    frames(4, 1.0);
    EXPECT_EQ(openTypes(), (Types{"gameover"}));
    game.reset();
}

}  // namespace
}  // namespace quiblo::testing
