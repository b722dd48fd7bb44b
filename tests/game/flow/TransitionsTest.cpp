// The flow's transitions, a row each: what the player does on each screen and where it leads.
#include "FlowTestSupport.h"

#include "game/Hud.h"
#include "game/manager/SoundManager.h"

namespace quiblo::testing {
namespace {

// Walks the game from screen to screen by the buttons, HUD taps and tiles a player would use, and
// checks where each step leads. The launch helpers shape the player data in beforeGame, so the
// start screen already reflects a saved game or a shortage of boosts. confirmFromHud() and
// loseToTheCountdown() bring play to the usual branching points. expectPlaying() is the shared
// check for being back in play: no panel open, the scene visible, the right layer, and the flags
// of Common in step with the panels.
class Transitions : public FlowTest {
protected:
    // A returning player whose timed game reached group 3.
    void launchWithSavedGame(std::set<int> experiments = {}) {
        Options o;
        o.experiments = std::move(experiments);
        o.beforeGame = [] { Common::Data->setGroupIndex(3); };
        launch(o);
    }
    // A player low on boosts (no add-tiles left) who never opened a boost shop.
    void launchLowOnBoosts(std::set<int> experiments, bool savedGame = false) {
        Options o;
        o.experiments = std::move(experiments);
        o.beforeGame = [savedGame] {
            GameData& d = *Common::Data;
            // One kind of boost at 0 is enough to count as low, even with three of each other
            // kind. The reminder flag is needed as well, since the first visit to a shop clears it
            // and ends the warning.
            d.PaidPowerUps = {{"addtiles", 0}, {"addtime", 3}, {"collapse", 3}};
            d.ShowAddBoostsReminder = true;
            // Group 3 counts as a saved game, which is what puts RESUME on the start screen.
            if (savedGame) d.setGroupIndex(3);
        };
        launch(o);
    }
    // The HUD's quit, restart or help button.
    void confirmFromHud(const std::string& type) {
        Hud& hud = game->hud();
        // Falls through to the help button for any type other than the first two, so a mistyped
        // type taps help without an error.
        GameButton& b = type == "quit-confirm" ? *hud.btn_quit : type == "restart-confirm" ? *hud.btn_restart : *hud.btn_help;
        tapAt(centreOf(b));
    }
    // Four seconds outlast the 3 s countdown that each timed fixture layer has.
    void loseToTheCountdown() { frames(4, 1.0); }
    // Takes the group index and the zero-based layer index: (1, 0) is the layer the HUD labels
    // "LYR 1-1".
    void expectPlaying(int grp, int lvl) {
        EXPECT_EQ(openTypes(), Types{}) << describeOpen();
        EXPECT_TRUE(playSceneShown());
        EXPECT_EQ(group(), grp);
        EXPECT_EQ(levelIndex(), lvl);
        expectFlagsTrue();
    }
};

TEST_F(Transitions, LoadingEndsOnTheStartScreen) {
    launch();
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_FALSE(hasButton("RESUME"));
}

TEST_F(Transitions, NewGameWithoutASavedGameStartsAtTheFirstGroup) {
    launch();
    press("NEW GAME");
    expectPlaying(1, 0);
}

TEST_F(Transitions, NewGameOverASavedGameAsksFirstAndStartsOverOnOk) {
    launchWithSavedGame();
    ASSERT_TRUE(hasButton("RESUME"));
    press("NEW GAME");
    EXPECT_EQ(openTypes(), (Types{"start", "newgame-confirm"}));
    press("OK");
    expectPlaying(1, 0);
}

TEST_F(Transitions, NewGameOverASavedGameStaysOnTheStartScreenOnBack) {
    launchWithSavedGame();
    press("NEW GAME");
    press("BACK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    // Going back must leave the saved group alone; only OK may replace it with group 1.
    EXPECT_EQ(group(), 3);
}

TEST_F(Transitions, ResumeStartsAtTheFirstLayerOfTheSavedGroup) {
    launchWithSavedGame();
    press("RESUME");
    expectPlaying(3, 0);
    EXPECT_TRUE(game->timer().running());
}

TEST_F(Transitions, BoostWarningOkOpensTheBoostShopInsteadOfTheGame) {
    launchLowOnBoosts({5});
    press("NEW GAME");
    EXPECT_EQ(openTypes(), (Types{"start", "boost-warning"}));
    press("ADD BOOSTS");
    // The warning's OK drops the NEW GAME that raised it: the shop replaces the start screen and
    // no game starts behind it.
    EXPECT_EQ(openTypes(), (Types{"addboosts"}));
    EXPECT_FALSE(playSceneShown());
}

TEST_F(Transitions, BoostWarningSkipStartsTheGame) {
    // The saved game is needed for RESUME to be there. SKIP then carries out the press that raised
    // the warning, so play starts in group 3.
    launchLowOnBoosts({5}, true);
    press("RESUME");
    EXPECT_EQ(openTypes(), (Types{"start", "boost-warning"}));
    press("SKIP");
    expectPlaying(3, 0);
}

TEST_F(Transitions, StartScreenOpensTheShopAndTheInfoScreensAndBackReturns) {
    launch();
    for (const auto& [label, type] : std::vector<std::pair<std::string, std::string>>{
             {"ADD BOOSTS", "addboosts"}, {"TROPHIES", "achievements"}, {"CREDITS", "credits"}}) {
        press(label);
        EXPECT_EQ(openTypes(), (Types{type})) << label;
        EXPECT_FALSE(playSceneShown()) << label;
        // Returns to the start screen, where the next label of the loop has to be found.
        press("BACK");
        EXPECT_EQ(openTypes(), (Types{"start"})) << label;
        expectFlagsTrue();
    }
}

TEST_F(Transitions, ModeSwitchStaysOnTheStartScreenInTheOtherMode) {
    launch();
    press("PUZZLE MODE");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_TRUE(data().isPuzzleMode());
    EXPECT_EQ(Common::LevelType, Common::LEVELTYPE_CHRISTMAS);
    press("TIMED MODE");
    EXPECT_FALSE(data().isPuzzleMode());
    press("PUZZLE MODE");
    press("NEW GAME");
    // Puzzle play starts at group 101 and passes over tutorial group 100, because launch() marks
    // both tutorials as completed by default.
    EXPECT_EQ(group(), 101);
}

TEST_F(Transitions, ShopBackFromTheContinueOfferContinuesOnTheSameBoard) {
    // Experiment 7 puts the continue offer where the game over menu would otherwise open.
    launch({.experiments = {7}});
    press("NEW GAME");
    // Remembers the tile object itself. Finding the same pointer after the shop shows that the
    // board was kept and not built anew.
    const TileObject* tile = game->gameboard().getTileAt(0, 0, 0);
    loseToTheCountdown();
    EXPECT_EQ(openTypes(), (Types{"continue"}));
    press("CONTINUE");
    EXPECT_EQ(openTypes(), (Types{"addboosts"}));
    EXPECT_FALSE(playSceneShown());
    press("BACK");
    expectPlaying(1, 0);
    EXPECT_EQ(game->gameboard().getTileAt(0, 0, 0), tile);
    EXPECT_TRUE(game->timer().running());
    // The countdown had run out, yet it runs again with its value back at 0, so continuing starts
    // it over.
    EXPECT_DOUBLE_EQ(game->timer().getValue(), 0);
}

TEST_F(Transitions, AnEmptiedLayerPutsTheNextIntoPlay) {
    launch();
    press("NEW GAME");
    tapTile(0, 0);
    expectPlaying(1, 1);
}

TEST_F(Transitions, ALayerWithAnAlertShowsItAndOkGoesOnPlaying) {
    launch({.tutorialDone = false});
    press("NEW GAME");
    EXPECT_EQ(group(), 0);
    EXPECT_EQ(openTypes(), (Types{"tutorial"}));
    EXPECT_TRUE(Common::isAlertActive);
    press("OK");
    // OK stays on the layer the alert belongs to, group 0 index 0; it does not count as clearing
    // it.
    expectPlaying(0, 0);
}

TEST_F(Transitions, TutorialSkipGoesOnAtTheFirstGroup) {
    launch({.tutorialDone = false});
    press("NEW GAME");
    press("SKIP");
    // SKIP passes over the second tutorial layer too and marks the tutorial as done, so play lands
    // on group 1 instead of on group 0 index 1.
    expectPlaying(1, 0);
    EXPECT_FALSE(data().checkShowTutorial());
    EXPECT_TRUE(game->timer().running());
}

TEST_F(Transitions, ConfirmBackResumesMusicAndCountdown) {
    launch();
    press("NEW GAME");
    for (const char* type : {"quit-confirm", "restart-confirm", "help-confirm"}) {
        confirmFromHud(type);
        EXPECT_EQ(openTypes(), (Types{type}));
        EXPECT_TRUE(SoundManager::isPaused()) << type;
        EXPECT_FALSE(game->timer().running()) << type;
        // BACK has to restart both music and countdown, as the next confirmation in the loop
        // checks that it pauses them itself.
        press("BACK");
        expectPlaying(1, 0);
        EXPECT_FALSE(SoundManager::isPaused()) << type;
        EXPECT_TRUE(game->timer().running()) << type;
    }
}

TEST_F(Transitions, QuitConfirmedSavesAndReturnsToTheStartScreen) {
    launch();
    press("NEW GAME");
    tapTile(0, 0);
    confirmFromHud("quit-confirm");
    press("OK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_FALSE(playSceneShown());
    EXPECT_FALSE(game->timer().running());
    EXPECT_EQ(SoundManager::playing(), std::nullopt);
    const auto stored = engine::services().store().load(GameData::RECORD);
    // Stops the test here when nothing was stored, since the next line reads through the optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["player"]["bank"], data().Bank);
}

TEST_F(Transitions, RestartConfirmedGoesBackToTheFirstLayerOfTheGroup) {
    launch();
    press("NEW GAME");
    tapTile(0, 0);
    // Makes sure play has left the first layer; otherwise the restart would have nothing to undo
    // and the check below would prove little.
    ASSERT_EQ(levelIndex(), 1);
    confirmFromHud("restart-confirm");
    press("OK");
    expectPlaying(1, 0);
    EXPECT_EQ(data().TotalScore, 0);
    EXPECT_EQ(game->scoreText(), "PIP 0");
    EXPECT_TRUE(game->timer().running());
}

TEST_F(Transitions, HelpConfirmedReplaysTheTutorial) {
    launch();
    press("NEW GAME");
    confirmFromHud("help-confirm");
    press("OK");
    EXPECT_EQ(group(), 0);
    // launch() had marked the tutorial as completed, so confirming help must make it pending again
    // as well as jump to group 0.
    EXPECT_TRUE(data().checkShowTutorial());
    EXPECT_EQ(openTypes(), (Types{"tutorial"}));
}

TEST_F(Transitions, PauseAndResume) {
    launch();
    press("NEW GAME");
    tapAt(centreOf(*game->hud().btn_pause));
    EXPECT_EQ(openTypes(), (Types{"paused"}));
    EXPECT_TRUE(Common::isPaused);
    EXPECT_TRUE(SoundManager::isPaused());
    EXPECT_FALSE(game->timer().running());
    // The pause panel lies over a visible play scene, whereas the shops and the start screen hide
    // it.
    EXPECT_TRUE(playSceneShown());
    press("RESUME");
    expectPlaying(1, 0);
    EXPECT_FALSE(SoundManager::isPaused());
    EXPECT_TRUE(game->timer().running());
}

TEST_F(Transitions, TheCountdownEndsTheGameWithTheGameOverMenu) {
    launch();
    press("NEW GAME");
    loseToTheCountdown();
    EXPECT_EQ(openTypes(), (Types{"gameover"}));
    EXPECT_TRUE(playSceneShown());
    EXPECT_FALSE(game->timer().running());
    expectFlagsTrue();
}

TEST_F(Transitions, TheCountdownEndsTheGameWithTheContinueOfferUnderItsExperiment) {
    launch({.experiments = {7}});
    press("NEW GAME");
    loseToTheCountdown();
    EXPECT_EQ(openTypes(), (Types{"continue"}));
    // No video is ready: WATCH is there but does nothing.
    QuibloButton* watch = button("WATCH");
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->enabled());
    // button() looks only at label and visibility, so press() does tap the disabled button; the
    // offer has to stay open.
    press("WATCH");
    EXPECT_EQ(openTypes(), (Types{"continue"}));
}

TEST_F(Transitions, ContinueOfferSkipShowsGameOver) {
    launch({.experiments = {7}});
    press("NEW GAME");
    loseToTheCountdown();
    press("SKIP");
    EXPECT_EQ(openTypes(), (Types{"gameover"}));
}

TEST_F(Transitions, GameOverRestartReplaysTheGroupFromItsFirstLayer) {
    launch();
    press("NEW GAME");
    // Loses on the second layer, so that the restart has to bring back both the index and the
    // layer already cleared, two layers in all.
    tapTile(0, 0);
    loseToTheCountdown();
    press("RESTART");
    expectPlaying(1, 0);
    EXPECT_EQ(data().TotalScore, 0);
    EXPECT_TRUE(game->timer().running());
    EXPECT_EQ(game->gameboard().layers().size(), 2u);
}

TEST_F(Transitions, GameOverQuitReturnsToTheStartScreen) {
    launch();
    press("NEW GAME");
    loseToTheCountdown();
    press("QUIT");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_FALSE(playSceneShown());
}

TEST_F(Transitions, GameOverUnderTheBoostWarningAsksBeforeRestartingOrQuitting) {
    struct Row {
        const char* answer;
        const char* choice;
        Types after;
    };
    // SKIP carries out the answer given on the game over menu, a restart or a return to the start
    // screen. ADD BOOSTS opens the shop whichever answer came before.
    for (const Row& row : {Row{"RESTART", "SKIP", {}}, Row{"QUIT", "SKIP", {"start"}},
                           Row{"RESTART", "ADD BOOSTS", {"addboosts"}}, Row{"QUIT", "ADD BOOSTS", {"addboosts"}}}) {
        SCOPED_TRACE(std::string(row.answer) + " then " + row.choice);
        // A visit to the shop in one row ends the warning for that player, so each row gets fresh
        // services and data. The calls stay balanced: the framework's own SetUp() precedes the
        // first row and its TearDown() follows the last.
        TearDown();
        SetUp();
        launchLowOnBoosts({5});
        // The warning holds only until a boost shop was once opened: play past the start screen.
        press("NEW GAME");
        // Skipping the warning leaves the reminder flag set, which is why the same warning comes
        // up again after game over.
        press("SKIP");
        loseToTheCountdown();
        press(row.answer);
        EXPECT_EQ(openTypes(), (Types{"gameover", "boost-warning"}));
        EXPECT_EQ(button("BACK"), nullptr);
        press(row.choice);
        EXPECT_EQ(openTypes(), row.after);
        expectFlagsTrue();
        if (row.after == Types{"addboosts"}) {
            // The shop opened from game over has no way back into play.
            press("BACK");
            EXPECT_EQ(openTypes(), (Types{"start"}));
        }
    }
}

TEST_F(Transitions, TheLastLayerOfTheModeShowsTheWinnerAndOkReturnsToTheStartScreen) {
    launch({.beforeGame = [] { Common::Data->setGroupIndex(8); }});
    press("RESUME");
    // Group 8 has ten layers of one tile at (0, 0). Each tap empties the top layer and puts the
    // next in its place, so the same cell is tapped ten times and the tenth ends the last timed
    // group.
    for (int i = 0; i < 10; ++i) tapTile(0, 0);
    EXPECT_EQ(openTypes(), (Types{"winner"}));
    EXPECT_FALSE(playSceneShown());
    press("OK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
}

}  // namespace
}  // namespace quiblo::testing
