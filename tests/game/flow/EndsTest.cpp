// The ends of a game: lost to the countdown, continued and restarted; puzzle moves won and run out; the winner in both modes.
#include "FlowTestSupport.h"

#include "game/manager/SoundManager.h"

namespace quiblo::testing {
namespace {

using Ends = FlowTest;

TEST_F(Ends, ATimedGroupLostContinuedLostAgainAndRestarted) {
    launch({.experiments = {7}});
    press("NEW GAME");
    tapTile(0, 0);
    ASSERT_EQ(levelIndex(), 1);
    const int score = data().TotalScore;
    const int bank = data().Bank;

    // Lost on the second layer: the board stays visible under the offer, nothing runs.
    frames(4, 1.0);
    EXPECT_EQ(openTypes(), (Types{"continue"}));
    EXPECT_TRUE(playSceneShown());
    EXPECT_FALSE(game->timer().running());
    EXPECT_EQ(SoundManager::playing(), std::nullopt);
    const auto stored = engine::services().store().load(GameData::RECORD);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["player"]["bank"], bank);

    // Continued through the shop: the same layer, a fresh countdown, the layer's music again.
    press("CONTINUE");
    press("BACK");
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_EQ(levelIndex(), 1);
    EXPECT_EQ(data().TotalScore, score);
    EXPECT_TRUE(game->timer().running());
    EXPECT_NE(SoundManager::playing(), std::nullopt);

    // Lost again; skipped to game over and restarted at the group's first layer.
    frames(4, 1.0);
    press("SKIP");
    EXPECT_EQ(openTypes(), (Types{"gameover"}));
    press("RESTART");
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_EQ(group(), 1);
    EXPECT_EQ(levelIndex(), 0);
    EXPECT_EQ(data().TotalScore, 0);
    EXPECT_EQ(data().Bank, bank);  // what was earned stays
    EXPECT_EQ(game->gameboard().layers().size(), 2u);
    EXPECT_TRUE(game->timer().running());
    tapTile(0, 0);
    EXPECT_EQ(levelIndex(), 1);
}

TEST_F(Ends, RestartFromGameOverEndsASelectionLeftOnTheLostBoard) {
    // Group 1's first layer: a 2-PIP tile beside two 1-PIP tiles.
    launch({.table = [](FixtureTable& t) { t.at(1, 0).extra = "\"presetTiles\": [[0, 0, 2], [1, 0, 1], [0, 1, 1]]"; }});
    press("NEW GAME");
    tapTile(0, 0);
    ASSERT_NE(game->gameboard().selectedTile(), nullptr);
    frames(4, 1.0);
    press("RESTART");
    EXPECT_EQ(game->gameboard().selectedTile(), nullptr);
    EXPECT_TRUE(game->gameboard().highlightedTiles().empty());
    // The new layer plays from scratch: the 2-PIP tile and one neighbour clear a group.
    tapTile(0, 0);
    tapTile(1, 0);
    EXPECT_EQ(game->gameboard().getTileAt(0, 0, 0), nullptr);
    EXPECT_GT(data().TotalScore, 0);
}

TEST_F(Ends, APuzzleLayerWonWithinItsMovesCostsNoMoveForTheLastGroup) {
    launch({.puzzle = true});
    press("NEW GAME");
    ASSERT_EQ(group(), 101);
    EXPECT_TRUE(game->movesShown());
    EXPECT_EQ(game->movesText(), "3");
    EXPECT_TRUE(game->timer().disabled());
    EXPECT_FALSE(game->timer().visible());
    EXPECT_EQ(game->levelLabel(), "XMAS-1");
    tapTile(0, 0);
    EXPECT_EQ(game->movesText(), "2");
    tapTile(1, 0);
    EXPECT_EQ(game->movesText(), "1");
    tapTile(2, 0);  // empties the layer
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_EQ(levelIndex(), 1);
    EXPECT_EQ(game->levelLabel(), "XMAS-2");
    EXPECT_EQ(game->movesText(), "2");  // the next layer's own budget
}

TEST_F(Ends, APuzzleLayerLostWhenItsMovesRunOut) {
    launch({.puzzle = true});
    press("NEW GAME");
    tapTiles(3);
    ASSERT_EQ(levelIndex(), 1);
    tapTile(0, 0);
    EXPECT_EQ(game->movesText(), "1");
    EXPECT_EQ(openTypes(), Types{});
    tapTile(1, 0);
    EXPECT_EQ(game->movesText(), "0");
    EXPECT_EQ(openTypes(), (Types{"gameover"}));
    EXPECT_NE(game->gameboard().getTileAt(2, 0, 0), nullptr);
    expectFlagsTrue();
}

TEST_F(Ends, ThePuzzleTutorialStopsTakingTouchesAtExactlyNoMovesLeft) {
    launch({.puzzle = true, .tutorialDone = false, .table = [](FixtureTable& t) {
                t.at(100, 0).tiles = 3;
                t.at(100, 0).moves = 2;
            }});
    press("NEW GAME");
    ASSERT_EQ(group(), 100);
    tapTile(0, 0);
    tapTile(1, 0);
    EXPECT_EQ(game->movesText(), "0");
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_FALSE(game->gameboard().touchEnabled());
    tapTile(2, 0);
    EXPECT_NE(game->gameboard().getTileAt(2, 0, 0), nullptr);
}

TEST_F(Ends, TheWinnerOfTheTimedModeIsNotOfferedForResume) {
    launch({.beforeGame = [] { Common::Data->setGroupIndex(8); }});
    press("RESUME");
    const int bank = data().Bank;
    for (int i = 0; i < 10; ++i) tapTile(0, 0);
    EXPECT_EQ(openTypes(), (Types{"winner"}));
    EXPECT_FALSE(playSceneShown());
    EXPECT_TRUE(data().hasAchievement("winner"));
    EXPECT_GE(data().Bank, bank + 25000);
    frames(5, 1.0);
    EXPECT_FALSE(game->timer().running());
    EXPECT_EQ(SoundManager::playing(), std::nullopt);

    press("OK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_FALSE(hasButton("RESUME"));
    EXPECT_EQ(group(), 1);
    EXPECT_EQ(data().LastTimedGroupIndex, 1);
    const auto stored = engine::services().store().load(GameData::RECORD);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["player"]["lastgrouptimed"], 1);
    // Nor after a trip to the other mode and back.
    press("PUZZLE MODE");
    press("TIMED MODE");
    EXPECT_FALSE(data().checkExistingGame());
    press("NEW GAME");
    EXPECT_EQ(group(), 1);
    EXPECT_EQ(levelIndex(), 0);
}

TEST_F(Ends, TheWinnerOfThePuzzleModeStartsTheNextGameAtItsFirstGroup) {
    launch({.puzzle = true, .table = [](FixtureTable& t) { t.at(101, 1).moves = 3; }});
    press("NEW GAME");
    for (int layer = 0; layer < 25; ++layer) {
        ASSERT_EQ(openTypes(), Types{}) << "layer " << layer;
        tapTiles(layer < 2 ? 3 : 1);
    }
    EXPECT_EQ(openTypes(), (Types{"winner"}));
    EXPECT_TRUE(data().hasAchievement("puzzle-christmas"));
    EXPECT_FALSE(data().hasAchievement("winner"));
    press("OK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_FALSE(hasButton("RESUME"));
    press("NEW GAME");
    EXPECT_EQ(group(), 101);
    EXPECT_EQ(levelIndex(), 0);
}

TEST_F(Ends, AMissingNextLayerAbandonsPlayForTheStartScreen) {
    // The list ends with group 1's first layer.
    launch({.table = [](FixtureTable& t) {
        t.timed.resize(1);
        t.puzzle.clear();
    }});
    press("NEW GAME");
    ASSERT_EQ(group(), 1);
    tapTile(0, 0);
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_FALSE(game->timer().running());
    EXPECT_EQ(SoundManager::playing(), std::nullopt);
}

}  // namespace
}  // namespace quiblo::testing
