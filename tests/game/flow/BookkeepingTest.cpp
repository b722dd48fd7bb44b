// Score, bank, rank and moves; achievements and their banners; the launch streak; countdown lengths per record.
#include "FlowTestSupport.h"

#include "engine/display/TextField.h"

namespace quiblo::testing {
namespace {

using Bookkeeping = FlowTest;

// A tap worth 10 would take the bank from 1000 to 1020 and the rank from 10 to 20. Achievements
// pay into the bank as well, so the exact sum holds only while none falls due on this tap.
TEST_F(Bookkeeping, EachScoreOutsideTheTutorialCreditsTheBankTwiceAndTheRankOnce) {
    launch({.beforeGame = [] {
        Common::Data->Bank = 1000;
        Common::Data->PlayerRank = 10;
    }});
    press("NEW GAME");
    tapTile(0, 0);
    const int score = data().TotalScore;
    ASSERT_GT(score, 0);
    EXPECT_EQ(data().Bank, 1000 + 2 * score);
    EXPECT_EQ(data().PlayerRank, 10 + score);
}

TEST_F(Bookkeeping, DuringTheTutorialOnlyTheScoreMoves) {
    launch({.tutorialDone = false, .beforeGame = [] {
        Common::Data->Bank = 1000;
        Common::Data->PlayerRank = 10;
    }});
    press("NEW GAME");
    // The tutorial's panel has to be closed first, or the tap would not reach the board.
    press("OK");
    tapTile(0, 0);
    EXPECT_GT(data().TotalScore, 0);
    EXPECT_EQ(data().Bank, 1000);
    EXPECT_EQ(data().PlayerRank, 10);
}

TEST_F(Bookkeeping, TheTutorialsLastLayerLeadsToTheFirstGroupWithTheScoreBackAtNought) {
    launch({.tutorialDone = false});
    press("NEW GAME");
    press("OK");
    tapTile(0, 0);
    // Group 0 is the tutorial and has two layers here, one tap each; the countdown stays still
    // until group 1 begins.
    ASSERT_EQ(group(), 0);
    ASSERT_EQ(levelIndex(), 1);
    EXPECT_FALSE(game->timer().running());
    tapTile(0, 0);
    EXPECT_EQ(group(), 1);
    EXPECT_EQ(levelIndex(), 0);
    EXPECT_EQ(data().TotalScore, 0);
    EXPECT_EQ(game->scoreText(), "PIP 0");
    EXPECT_FALSE(data().checkShowTutorial());
    EXPECT_TRUE(data().isTutorialCompleted());
    EXPECT_TRUE(game->timer().running());
}

TEST_F(Bookkeeping, AReplayedTutorialReturnsToTheGroupItInterrupted) {
    launch({.beforeGame = [] { Common::Data->setGroupIndex(3); }});
    press("RESUME");
    // Clearing the shown mark makes the next startGame go to group 0 although group 3 is in play.
    // The end of the tutorial then has to lead back to 3, not on to group 1.
    data().resetTutorialShown();
    game->startGame(true);
    frames(1);
    ASSERT_EQ(group(), 0);
    press("OK");
    tapTile(0, 0);
    tapTile(0, 0);
    EXPECT_EQ(group(), 3);
    EXPECT_EQ(levelIndex(), 0);
}

TEST_F(Bookkeeping, AnAchievementCheckComesOnlyWhenTheRankCrossesAHundred) {
    struct Row {
        int before;
        int points;
        bool checked;
    };
    // What counts is a change in the number of full hundreds: 195 + 10 = 205 passes 200 and 99 + 1
    // lands on 100, so both check; 105 + 90 = 195 and 100 + 99 = 199 stay within the same hundred.
    for (const Row& row : {Row{195, 10, true}, Row{105, 90, false}, Row{99, 1, true}, Row{100, 99, false}}) {
        SCOPED_TRACE(std::to_string(row.before) + " + " + std::to_string(row.points));
        launch({.beforeGame = [&row] {
            Common::Data->PlayerRank = row.before;
            // Emptied so that finding rank-1 afterwards can only mean that updateRank ran the
            // check.
            Common::Data->PlayerAchievements.clear();
        }});
        game->updateRank(row.points);
        // rank-1 (100 points) is due in every row; only a check records it.
        EXPECT_EQ(data().hasAchievement("rank-1"), row.checked);
        // Every row launches anew, so the game and then the app are taken down before the next
        // one.
        game.reset();
        app.reset();
    }
}

TEST_F(Bookkeeping, ThreeAchievementsDueAtOnceShowThreeBannersOneAfterAnother) {
    launch({.beforeGame = [] { Common::Data->setGroupIndex(4); }});
    // Read before RESUME, since resuming at group 4 is what awards and pays the three unlocks,
    // 5250 in all.
    const int bank = data().Bank;
    press("RESUME");
    // All three are held and paid at once; the banners follow one another.
    for (const char* id : {"unlock-blue", "unlock-orange", "unlock-aqua"}) EXPECT_TRUE(data().hasAchievement(id)) << id;
    EXPECT_EQ(data().Bank, bank + 750 + 1500 + 3000);
    const Notification& banner = game->notification();
    const auto bodyAt = [&]() { return banner.visible() ? banner.bodyField()->text() : std::string("(hidden)"); };
    // 0.5 s in, 3 s shown, 0.5 s out: 4 s a banner.
    const double steps[] = {0.25, 3.5, 4.25, 7.5, 8.25, 11.5, 12.5};
    const std::string expected[] = {"Unlock World: Blue",   "Unlock World: Blue",  "Unlock World: Orange",
                                    "Unlock World: Orange", "Unlock World: Aqua",  "Unlock World: Aqua",
                                    "(hidden)"};
    double now = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // The steps are times since the start, so only the difference is played: from 0.25 to 3.5
        // s is 65 frames of 0.05 s. Rounding keeps a product just under a whole number from losing
        // a frame.
        frames(static_cast<int>(std::lround((steps[i] - now) * 20)), 0.05);
        now = steps[i];
        EXPECT_EQ(bodyAt(), expected[i]) << "at " << now << " s";
    }
    EXPECT_EQ(banner.titleField()->text(), Notification::ACHIEVEMENT_TITLE);
}

TEST_F(Bookkeeping, TheBannerSlidesUpFromBelowTheScreenAndBack) {
    launch({.beforeGame = [] { Common::Data->setGroupIndex(2); }});
    press("RESUME");
    const Notification& banner = game->notification();
    ASSERT_TRUE(banner.visible());
    frames(12, 0.05);  // 0.6 s: up
    // At rest nine tenths of the banner's height show above the bottom edge at 640; 0.6 s lies
    // past the 0.5 s slide and well within the 3 s hold.
    EXPECT_FLOAT_EQ(banner.y(), static_cast<float>(640 - 0.9 * banner.bannerHeight()));
    frames(80, 0.05);  // 4.6 s: gone
    EXPECT_FALSE(banner.visible());
    EXPECT_EQ(banner.y(), 640);
}

TEST_F(Bookkeeping, AFullScreenMenuCutsTheBannersShortButNothingEarnedIsLost) {
    launch({.beforeGame = [] { Common::Data->setGroupIndex(4); }});
    press("RESUME");
    // Half a second in, the first of three banners is up and two are still waiting.
    frames(10, 0.05);
    game->pause();
    press("RESUME");
    game->showMenu("addboosts", true);
    EXPECT_FALSE(game->notification().visible());
    // Ten more seconds: had the queue survived the menu, the third banner would be showing now, in
    // its stretch from 8 to 12 s.
    frames(200, 0.05);
    EXPECT_FALSE(game->notification().visible());
    for (const char* id : {"unlock-blue", "unlock-orange", "unlock-aqua"}) EXPECT_TRUE(data().hasAchievement(id)) << id;
}

TEST_F(Bookkeeping, TheLaunchStreakPaysAndSaysSoOverTheStartScreen) {
    const int64_t dayMs = 24LL * 3600 * 1000;
    launch({.beforeGame = [&] {
        // Yesterday's launch was the first of the streak.
        Common::Data->GameLaunchLast = static_cast<double>(engine::services().clock().localNow().epochMillis - dayMs - 60000);
        // With one launch counted and the last one a day ago, this launch makes it two and pays
        // 1000; the bank starts at 0 so that the payment is all it holds.
        Common::Data->GameLaunchDailyCount = 1;
        Common::Data->Bank = 0;
    }});
    EXPECT_EQ(openTypes(), (Types{"start", "achievement"}));
    EXPECT_EQ(data().Bank, 1000);
    EXPECT_EQ(data().GameLaunchDailyCount, 2u);
    // Nothing under the alert can be pressed.
    QuibloButton* newGame = button("NEW GAME");
    ASSERT_NE(newGame, nullptr);
    // A tap at the button's place on screen, so that it meets whatever lies on top, here the
    // alert.
    tapAt(centreOf(*newGame));
    EXPECT_EQ(openTypes(), (Types{"start", "achievement"}));
    press("OK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    expectFlagsTrue();
}

TEST_F(Bookkeeping, ACountdownPerRecordTheDefaultWithoutATimeAndNoneWithMinusOne) {
    // Group 7 is the record without a time of its own, so it gets the default of 20000 ms.
    launch({.beforeGame = [] { Common::Data->setGroupIndex(7); }});
    press("RESUME");
    EXPECT_EQ(game->timer().length(), 20000);
    EXPECT_TRUE(game->timer().running());
    EXPECT_FALSE(game->timer().disabled());
    game.reset();
    app.reset();

    // The puzzle record carries -1: the countdown is disabled, which is more than merely not
    // running.
    launch({.puzzle = true});
    press("NEW GAME");
    EXPECT_TRUE(game->timer().disabled());
    EXPECT_FALSE(game->timer().running());
}

TEST_F(Bookkeeping, TheCountdownRunningOutDuringTheTutorialOnlyStopsIt) {
    // Gives the tutorial's second layer a countdown of 3 s, so that there is one to run out.
    launch({.tutorialDone = false, .table = [](FixtureTable& t) { t.at(0, 1).time = 3000; }});
    press("NEW GAME");
    press("OK");
    tapTile(0, 0);
    ASSERT_EQ(levelIndex(), 1);
    EXPECT_FALSE(game->timer().disabled());
    EXPECT_FALSE(game->timer().running());  // shown, not counting
    // The tutorial does not start the countdown itself, so the test does. Four seconds outlast the
    // three, and where a normal group would open a panel for the loss, here the clock just stops.
    game->timer().start();
    frames(4, 1.0);
    EXPECT_FALSE(game->timer().running());
    EXPECT_EQ(openTypes(), Types{});
}

}  // namespace
}  // namespace quiblo::testing
