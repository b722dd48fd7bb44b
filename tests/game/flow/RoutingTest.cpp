// Menu and alert routing: the alert queue, the boost shops under their experiments, the rating chain, texts and failures.
#include "FlowTestSupport.h"

#include "engine/core/Log.h"
#include "engine/display/TextField.h"
#include "engine/lifecycle/NullLifecycle.h"
#include "game/Alert.h"

namespace quiblo::testing {
namespace {

// Raises alerts and menus by type, or through the buttons a player would press, and then reads the
// open panels, the alert queue and the texts. One alert shows at a time, and another raised
// meanwhile waits in the queue of the panel stack. Player data that decides a route is set in
// beforeGame, ahead of the Game's creation. Tests that loop over rows launch a new game for a row
// when the rows need different data.
class Routing : public FlowTest {
protected:
    const Alert* alert(const std::string& type) { return game->panels().findAs<Alert>(type); }
    // A missing alert, or one without a message field, gives "(none)", so a comparison fails with
    // readable text instead of following a null pointer.
    std::string messageOf(const std::string& type) {
        const Alert* a = alert(type);
        return a && a->message() ? a->message()->text() : std::string("(none)");
    }
};

TEST_F(Routing, AnAlertRaisedOverAnotherWaitsAndShowsTheMomentTheFirstCloses) {
    launch();
    game->showAlert("gamemode-restrained-detected");
    AlertData achievement;
    achievement.achievement = *findAchievementDefinition("daily-2");
    game->showAlert("achievement", achievement);
    EXPECT_EQ(openTypes(), (Types{"start", "gamemode-restrained-detected"}));
    EXPECT_EQ(game->panels().queuedAlerts(), (Types{"achievement"}));
    // YES closes the first and shows the second inside the same press.
    QuibloButton* yes = button("YES");
    ASSERT_NE(yes, nullptr);
    const engine::Point at = centreOf(*yes);
    // tapAt() would run a frame after each half of the tap. Here a single frame follows both
    // halves, so the second alert has to be up without any further frame.
    app->touchBegin(0, at.x, at.y);
    app->touchEnd(0, at.x, at.y);
    frames(1);
    EXPECT_EQ(openTypes(), (Types{"start", "achievement"}));
    EXPECT_EQ(messageOf("achievement"), "2 DAYS IN A ROW! NICE JOB!");
    EXPECT_TRUE(Common::isAlertActive);
    press("OK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    expectFlagsTrue();
}

TEST_F(Routing, ClosingEveryAlertAtOnceLeavesTheQueuedOnesWaiting) {
    launch();
    game->showAlert("reward-failed");
    game->showAlert("rating-failed-nofollowup");
    // Closes the open alert without letting the waiting one move up. The flag and the overlay
    // therefore go off although the queue still holds an entry.
    game->hideAllAlerts();
    frames(1);
    EXPECT_EQ(openTypes(), (Types{"start"}));
    EXPECT_EQ(game->panels().queuedAlerts(), (Types{"rating-failed-nofollowup"}));
    EXPECT_FALSE(Common::isAlertActive);
    EXPECT_FALSE(game->panels().overlay(engine::PanelFamily::Alert).visible());
}

TEST_F(Routing, UnderTheAlwaysExperimentBothBoostShopsAreTheUpgradesScreen) {
    launch({.experiments = {12}});
    press("ADD BOOSTS");
    EXPECT_EQ(openTypes(), (Types{"upgrades"}));
    EXPECT_TRUE(hasButton("REDEEM"));
    // The panel on screen is of type "upgrades", yet it closes under the name "addboosts": the
    // experiment redirects closing as well as opening. A direct hideMenu() does not bring the
    // start screen back as the BACK button does, so no menu is left open.
    game->hideMenu("addboosts");
    frames(1);
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_FALSE(Common::isMenuActive);
}

TEST_F(Routing, TheFirstShopVisitEndsTheBoostReminderForGood) {
    launch({.experiments = {5}, .beforeGame = [] {
        // No add-tiles boosts together with the reminder flag is the state that makes NEW GAME
        // raise the boost warning under experiment 5. Opening the shop clears the flag, so NEW
        // GAME then goes straight into group 1 although the add-tiles count is still 0.
        Common::Data->PaidPowerUps = {{"addtiles", 0}, {"addtime", 3}, {"collapse", 3}};
        Common::Data->ShowAddBoostsReminder = true;
    }});
    press("ADD BOOSTS");
    EXPECT_FALSE(data().ShowAddBoostsReminder);
    press("BACK");
    press("NEW GAME");
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_EQ(group(), 1);
}

TEST_F(Routing, TheBoostWarningNamesTheShopOfTheExperimentAndShowsTheBank) {
    struct Row {
        std::set<int> experiments;
        const char* okLabel;
        const char* opens;
    };
    // The experiment decides both the label of the OK button and the shop behind it: 5 leads to
    // "addboosts", 12 to "upgrades".
    for (const Row& row : {Row{{5}, "ADD BOOSTS", "addboosts"}, Row{{12}, "UPGRADES", "upgrades"}}) {
        SCOPED_TRACE(row.okLabel);
        launch({.experiments = row.experiments, .beforeGame = [] {
            Common::Data->PaidPowerUps = {{"addtiles", 0}, {"addtime", 3}, {"collapse", 3}};
            Common::Data->ShowAddBoostsReminder = true;
            Common::Data->Bank = 4321;
        }});
        press("NEW GAME");
        ASSERT_EQ(openTypes(), (Types{"start", "boost-warning"}));
        const Alert* warning = alert("boost-warning");
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->header()->text(), "WOAH THERE, FELLA!");
        EXPECT_EQ(warning->message()->text(),
                  "LOOKS LIKE YOU'RE A LITTLE LOW ON BOOSTS. DID YOU KNOW YOU CAN REDEEM YOUR EARNED PIPS FOR MORE BOOSTS?");
        EXPECT_EQ(warning->footer()->text(), "PIP BANK: 4321");
        EXPECT_FALSE(hasButton("BACK"));
        // The press closes the start screen along with the warning, so the shop is the only panel
        // left.
        press(row.okLabel);
        EXPECT_EQ(openTypes(), (Types{row.opens}));
        // launch() puts a new App in place before it replaces the Game. Without these resets, in
        // this order, the old Game would outlive the App it was built on.
        game.reset();
        app.reset();
    }
}

TEST_F(Routing, NewGameAsksFirstOnlyOverATimedGameBeyondTheFirstGroup) {
    struct Row {
        bool puzzle;
        int savedGroup;
        Types afterNewGame;
    };
    // Timed group 3 is progress worth asking about; timed group 1 is where a new game starts
    // anyway. Puzzle group 101 starts without a question too, although its index is far above 1.
    for (const Row& row : {Row{false, 3, {"start", "newgame-confirm"}}, Row{false, 1, {}}, Row{true, 101, {}}}) {
        SCOPED_TRACE(std::to_string(row.savedGroup));
        // launch() resets the group index first and runs beforeGame afterwards, so the group set
        // here stands. Capturing the row by reference is fine because the function is called
        // before launch() returns.
        launch({.puzzle = row.puzzle, .beforeGame = [&row] { Common::Data->setGroupIndex(row.savedGroup); }});
        press("NEW GAME");
        EXPECT_EQ(openTypes(), row.afterNewGame);
        game.reset();
        app.reset();
    }
}

TEST_F(Routing, NewGameConfirmedStartsAtTheTutorialWhileItIsPending) {
    // The saved group 3 brings up the confirmation, and the unfinished tutorial then sends the new
    // game to group 0 instead of group 1.
    launch({.tutorialDone = false, .beforeGame = [] { Common::Data->setGroupIndex(3); }});
    press("NEW GAME");
    press("OK");
    EXPECT_EQ(group(), 0);
    EXPECT_EQ(openTypes(), (Types{"tutorial"}));
}

TEST_F(Routing, TheRatingChain) {
    launch();
    game->showAlert("rating-prompt");
    frames(1);
    press("YES");
    EXPECT_EQ(openTypes(), (Types{"start", "rating"}));
    EXPECT_TRUE(hasButton("NO THANKS"));
    press("NO THANKS");
    EXPECT_EQ(openTypes(), (Types{"start"}));

    // Second pass through the chain, now along the negative answers: each NO closes its alert and
    // opens the next, until the last one offers only a closing OK.
    game->showAlert("rating-prompt");
    frames(1);
    press("NO");
    EXPECT_EQ(openTypes(), (Types{"start", "rating-failed"}));
    press("NO");
    EXPECT_EQ(openTypes(), (Types{"start", "rating-failed-nofollowup"}));
    EXPECT_EQ(messageOf("rating-failed-nofollowup"),
              "WE'RE REALLY SORRY THAT YOU DON'T ABSOLUTELY LOVE QUIBLO. FEEL FREE TO REACH OUT ON TWITTER (@QUIBLO) IF "
              "YOU CHANGE YOUR MIND!\n\n");
    press("OK");
    EXPECT_EQ(openTypes(), (Types{"start"}));
    expectFlagsTrue();
}

TEST_F(Routing, TheSupportMailIsOpenedAndALinkThatCannotOpenIsLogged) {
    launch();
    game->showAlert("rating-failed");
    frames(1);
    // The null platform records the addresses it is asked to open, which lets the test compare the
    // whole list: exactly one request so far.
    auto* lifecycle = dynamic_cast<engine::NullLifecycle*>(&engine::services().lifecycle());
    ASSERT_NE(lifecycle, nullptr);
    press("YES");
    EXPECT_EQ(lifecycle->openedUrls(), (std::vector<std::string>{"mailto:support@example.com"}));
    EXPECT_EQ(openTypes(), (Types{"start"}));
    // A platform that cannot open it: logged, and the game goes on.
    lifecycle->openUrlResult = false;
    game->showAlert("rating-failed");
    frames(1);
    // The capture starts after the alert is up, so the logged failure has to come from the press
    // on YES.
    engine::LogCapture log;
    press("YES");
    EXPECT_TRUE(log.contains("navigateToURL Failed"));
    EXPECT_EQ(openTypes(), (Types{"start"}));
}

TEST_F(Routing, ClosingWhatIsNotOpenLogsAndLeavesTheFlagsTrue) {
    launch();
    engine::LogCapture log;
    game->hideMenu("credits");
    game->hideAlert("ok");
    // The start screen is still open at this point, so a failed close must leave isMenuActive set;
    // expectFlagsTrue() compares the flags with the panels.
    EXPECT_TRUE(log.contains("menu not found"));
    EXPECT_TRUE(log.contains("alert not found"));
    EXPECT_EQ(openTypes(), (Types{"start"}));
    expectFlagsTrue();
}

TEST_F(Routing, TheMenusCarryTheirTexts) {
    launch();
    press("NEW GAME");
    game->pause();
    frames(1);
    const Menu* paused = game->panels().findAs<Menu>("paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->header()->text(), "GAME PAUSED");
    EXPECT_EQ(paused->contentField()->text(), "Y'ALL COME RIGHT BACK NOW, KAY?");
    press("RESUME");
    // RESUME has started the 3 s countdown of layer 1-1 again, and four frames of one second run
    // it out, which opens the game over menu.
    frames(4, 1.0);
    const Menu* over = game->panels().findAs<Menu>("gameover");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->header()->text(), "GAME OVER");
    EXPECT_EQ(over->contentField()->text(), "AWW SHUCKS. I'M SURE YOU'LL DO \n BETTER NEXT TIME!");
    EXPECT_TRUE(hasButton("RESTART"));
    EXPECT_TRUE(hasButton("QUIT"));
}

TEST_F(Routing, TheConfirmationsCarryTheirTexts) {
    launch();
    press("NEW GAME");
    struct Row {
        const char* type;
        const char* message;
    };
    for (const Row& row : {Row{"quit-confirm", "BUT, YOU WERE DOING SO WELL!\nQUIT?"},
                           Row{"restart-confirm", "THIS WILL RESET YOUR GAME TO \nTHE PREVIOUS SAVE POINT.  CONTINUE?"},
                           Row{"help-confirm", "THIS WILL RESET YOUR CURRENT GAME.\nCONTINUE?"}}) {
        // Raised directly, not through the HUD, so neither the music nor the countdown is paused
        // first; only the texts and buttons matter here.
        game->showAlert(row.type);
        frames(1);
        EXPECT_EQ(alert(row.type)->header()->text(), "ARE YOU SURE?");
        EXPECT_EQ(messageOf(row.type), row.message);
        EXPECT_TRUE(hasButton("BACK"));
        EXPECT_TRUE(hasButton("OK"));
        // Closes the alert before the next row. Left open, it would keep the next confirmation
        // waiting in the queue.
        press("BACK");
    }
}

TEST_F(Routing, TheRestrainedModeAlertRestartsTheGroupFromUnderThePausePanel) {
    launch();
    press("NEW GAME");
    // Moves play to the second layer with some score, so that index 0 and score 0 at the end can
    // only come from a restart.
    tapTile(0, 0);
    game->pause();
    game->showAlert("gamemode-restrained");
    // Cannot show yet, as the restrained-mode alert is open; it joins the queue. Unlike
    // hideAllAlerts(), the restart behind OK has to leave that queue empty, and it takes the pause
    // panel away too.
    game->showAlert("reward-failed");
    frames(1);
    // The next alert in the queue shows as the first closes, and goes with every other alert.
    press("OK");
    EXPECT_EQ(openTypes(), Types{});
    EXPECT_TRUE(game->panels().queuedAlerts().empty());
    EXPECT_EQ(levelIndex(), 0);
    EXPECT_EQ(data().TotalScore, 0);
    EXPECT_TRUE(game->timer().running());
    expectFlagsTrue();
}

}  // namespace
}  // namespace quiblo::testing
