// Game mode, position and the tutorial flags.
#include "PlayerDataFixture.h"

namespace quiblo::testing {
namespace {

// Switches a launched GameData between PUZZLE and TIMED and checks the group it lands on, the
// tutorial flags kept for either mode, and the running totals. A launch on the fixture's empty
// store starts in puzzle mode. State is read from the object's fields or, where saving matters,
// from the stored player record or by launching again on the same store.
class ModeAndTutorial : public PlayerDataTest {};

TEST_F(ModeAndTutorial, SwitchingToTimedReturnsToTheLastTimedGroup) {
    GameData& d = launch();
    EXPECT_FALSE(d.checkExistingGame());  // puzzle mode never resumes
    // Called without a name, changeGameMode() toggles: the first call goes to TIMED and takes
    // group 5 from here, the second goes back to PUZZLE at group 100.
    d.LastTimedGroupIndex = 5;
    d.changeGameMode();
    EXPECT_EQ(d.GameMode, "TIMED");
    EXPECT_EQ(d.CurrentGroupIndex, 5);
    EXPECT_TRUE(d.checkExistingGame());
    EXPECT_EQ(Common::LevelType, 4);
    d.changeGameMode();
    EXPECT_EQ(d.GameMode, "PUZZLE");
    EXPECT_EQ(d.CurrentGroupIndex, 100);
    EXPECT_FALSE(d.checkExistingGame());
}

TEST_F(ModeAndTutorial, TimedWithoutProgressStartsAtTutorialOrFirstGroup) {
    GameData& d = launch();
    d.changeGameMode("TIMED");
    EXPECT_EQ(d.CurrentGroupIndex, 0);
    d.ShowTutorial = false;
    // A name that isn't the puzzle mode counts as TIMED. With no timed progress the tutorial flag
    // decides the group: 0 while it is still to be shown, 1 once it is off.
    d.changeGameMode("anything but puzzle");
    EXPECT_EQ(d.GameMode, "TIMED");
    EXPECT_EQ(d.CurrentGroupIndex, 1);
    EXPECT_FALSE(d.checkExistingGame());
    EXPECT_EQ(Common::LevelType, 0);
}

TEST_F(ModeAndTutorial, GroupIndexFollowsModeAndSaves) {
    GameData& d = launch();
    d.setGroupIndex(101);
    EXPECT_EQ(d.LastTimedGroupIndex, 0);
    EXPECT_EQ(storedPlayer()["lastgroup"], 101);
    d.changeGameMode("TIMED");
    d.setGroupIndex(3);
    EXPECT_EQ(d.LastTimedGroupIndex, 3);
    EXPECT_EQ(storedPlayer()["lastgrouptimed"], 3);
}

TEST_F(ModeAndTutorial, ReplayedTutorialReturnsToItsGroupEvenAcrossARestart) {
    GameData& d = launch();
    d.changeGameMode("TIMED");
    d.recordTutorialShown();
    d.setGroupIndex(6);
    d.resetTutorialShown();
    EXPECT_TRUE(d.checkShowTutorial());
    EXPECT_EQ(d.TutorialSavedGroupIndex, 6);
    d.setGroupIndex(0);  // the tutorial group is loaded

    // The app is closed during the replay and started again.
    GameData& r = launch();
    EXPECT_EQ(r.CurrentGroupIndex, 0);
    EXPECT_TRUE(r.checkShowTutorial());
    r.recordTutorialShown();
    // Group 6 survived the restart in the store; once it has been used, the saved index goes back
    // to -1.
    EXPECT_EQ(r.CurrentGroupIndex, 6);
    EXPECT_EQ(r.TutorialSavedGroupIndex, -1);
}

TEST_F(ModeAndTutorial, PuzzleTutorialShownGoesToGroup101) {
    GameData& d = launch();
    EXPECT_TRUE(d.checkShowTutorial());
    d.recordTutorialShown();
    EXPECT_FALSE(d.ShowTutorialPuzzle);
    EXPECT_TRUE(d.ShowTutorial);
    EXPECT_EQ(d.CurrentGroupIndex, 101);
    d.resetGroupIndex();
    EXPECT_EQ(d.CurrentGroupIndex, 101);
    d.recordTutorialCompleted();
    EXPECT_TRUE(d.isTutorialCompleted());
    d.changeGameMode("TIMED");
    EXPECT_FALSE(d.isTutorialCompleted());
}

TEST_F(ModeAndTutorial, RunningTotalsIgnoreNonPositiveAmounts) {
    GameData& d = launch();
    int bank = d.Bank;
    d.updateBank(0);
    d.updateBank(-5);
    d.updateBank();
    EXPECT_EQ(d.Bank, bank);
    d.updateScore(7);
    d.updateRank(3);
    // Moves may go down as well: 10 and then -1 leave 9, and 0 changes nothing.
    d.updateMoves(10, true);
    d.updateMoves(-1);
    d.updateMoves(0);
    EXPECT_EQ(d.TotalScore, 7);
    EXPECT_EQ(d.PlayerRank, 3);
    EXPECT_EQ(d.TotalMoves, 9);
    d.resetTotals();
    EXPECT_EQ(d.TotalScore, 0);
    EXPECT_EQ(d.TotalMoves, 0);
}

}  // namespace
}  // namespace quiblo::testing
