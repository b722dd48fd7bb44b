// Game's start-up: the seven layers, the ready notice, the start screen over a hidden play scene, the first game.
#include "FlowTestSupport.h"

namespace quiblo::testing {
namespace {

using StartUp = FlowTest;

// Checks the state launch() leaves behind and then the first steps of play from it. The start
// screen must cover a hidden play scene, with the layers of Game in a fixed order from back to
// front. NEW GAME then shows the scene and starts the countdown, and taps on the one-tile fixture
// layers move play forward while score, bank and labels follow.
TEST_F(StartUp, ShowsTheStartScreenOverAHiddenPlaySceneAndSaysReadyOnce) {
    launch();
    // launch() runs two more frames after the game is ready, so a notice repeated on each frame
    // would show up as a count above 1.
    EXPECT_EQ(readyNotices, 1);
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_TRUE(Common::isMenuActive);
    EXPECT_FALSE(Common::isAlertActive);
    EXPECT_FALSE(Common::isPaused);
    EXPECT_FALSE(playSceneShown());
    EXPECT_TRUE(game->isHideAll());
    EXPECT_TRUE(game->panels().overlay(engine::PanelFamily::Menu).visible());
    EXPECT_FALSE(game->panels().overlay(engine::PanelFamily::Alert).visible());
    // The seven layers, bottom to top.
    ASSERT_EQ(game->numChildren(), 7);
    const engine::DisplayObject* layers[] = {&game->bgBase(), &game->spriteBase(), &game->ui(), &game->uiswap(),
                                             &game->alwaysOnTop(), &game->nots(), &game->alerts()};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(game->getChildAt(i), layers[i]) << "layer " << i;
    EXPECT_EQ(game->gameboard().parent(), &game->spriteBase());
    EXPECT_EQ(game->notification().parent(), &game->nots());
    EXPECT_FALSE(game->notification().visible());
    // At 640 the notification sits on the bottom edge of the 960 x 640 stage, centred at x 480.
    EXPECT_EQ(game->notification().y(), 640);
    EXPECT_EQ(game->notification().x(), 480);
    // The board sits at its base zoom in the middle of the design area.
    EXPECT_FLOAT_EQ(game->gameboard().scaleX(), 1.5f);
    EXPECT_EQ(game->gameboard().x(), 480);
    EXPECT_EQ(game->gameboard().y(), 320);
    screenshot("start");
}

TEST_F(StartUp, NewGameStartsTheFirstGroupWithItsCountdownRunning) {
    launch();
    press("NEW GAME");
    EXPECT_EQ(openTypes(), Types{});
    expectFlagsTrue();
    EXPECT_TRUE(playSceneShown());
    EXPECT_EQ(group(), 1);
    EXPECT_EQ(levelIndex(), 0);
    EXPECT_EQ(game->levelLabel(), "LYR 1-1");
    EXPECT_EQ(game->scoreText(), "PIP 0");
    // Both layers of group 1 are on the board from the start, not only the one in play.
    EXPECT_EQ(game->gameboard().layers().size(), 2u);
    EXPECT_TRUE(game->timer().running());
    EXPECT_EQ(game->timer().length(), 3000);
    EXPECT_FALSE(game->movesShown());
    screenshot("playing");
}

TEST_F(StartUp, ClearingALayerScoresAndPutsTheNextOneIntoPlay) {
    launch();
    press("NEW GAME");
    const int bank = data().Bank;
    const int rank = data().PlayerRank;
    tapTile(0, 0);
    EXPECT_EQ(group(), 1);
    EXPECT_EQ(levelIndex(), 1);
    // The label counts layers from 1 while the index counts from 0, so index 1 of group 1 reads
    // "1-2".
    EXPECT_EQ(game->levelLabel(), "LYR 1-2");
    EXPECT_GT(data().TotalScore, 0);
    EXPECT_EQ(game->scoreText(), "PIP " + std::to_string(data().TotalScore));
    // The bank grows by twice the score and the rank by the score once: a layer worth 10 would add
    // 20 to the bank and 10 to the rank.
    EXPECT_EQ(data().Bank, bank + 2 * data().TotalScore);
    EXPECT_EQ(data().PlayerRank, rank + data().TotalScore);
    EXPECT_TRUE(game->timer().running());
    // The last layer of the group leads into the next group.
    tapTile(0, 0);
    EXPECT_EQ(group(), 2);
    EXPECT_EQ(levelIndex(), 0);
    EXPECT_EQ(Common::LevelType, 1);
    EXPECT_EQ(game->levelLabel(), "LYR 2-1");
}

}  // namespace
}  // namespace quiblo::testing
