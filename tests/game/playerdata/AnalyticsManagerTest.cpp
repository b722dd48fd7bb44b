// Experiments, the event table's mapping to the two back ends, and sessions.
#include "PlayerDataFixture.h"

using nlohmann::json;

namespace quiblo::testing {
namespace {

// Drives the analytics manager through launches and events, then reads back the calls recorded for
// the two back ends, "game" and "web". A player group must be in the store, or a random draw
// queued, before the launch, and the manager must be initialised before it forwards tracked
// events. Most of the tests go through start, which does these steps in order and then clears the
// recorded calls, so that later counts cover just what the test itself raises.
class Analytics : public PlayerDataTest {
protected:
    // Launches with a stored analytics group and starts the manager.
    GameData& start(int userGroup) {
        store->save(GameData::USER_RECORD, {{"userGroup", userGroup}});
        random->push(0.5);  // in case a group must be drawn
        GameData& d = launch();
        AnalyticsManager::init();
        // Drops what launch and init reported. Without this, the exact counts and the at(0)
        // lookups in the tests would meet launch events first.
        analytics->calls.clear();
        return d;
    }
};

TEST_F(Analytics, ExperimentsHoldForEveryPlayerWithANonZeroGroup) {
    start(37);
    for (int id : {5, 7, 9, 12, 13}) EXPECT_TRUE(AnalyticsManager::isUserInExperiment(id)) << id;
    EXPECT_FALSE(AnalyticsManager::isUserInExperiment(6));
    // Group 37 lies in segment 3, just as group 25 is reported with segment 2 in the launch test.
    EXPECT_EQ(AnalyticsManager::userAttributes()->userSegment, 3);
}

TEST_F(Analytics, GroupZeroIsInNoExperimentAndGetsNoDimensions) {
    // A stored 0 is redrawn by the store; a 0 draw stays 0.
    store->save(GameData::USER_RECORD, {{"userGroup", 0}});
    // Draws scale to a group below 100, so 0.001 gives 0.1, which is cut to group 0.
    random->push(0.001);
    launch();
    AnalyticsManager::init();
    EXPECT_FALSE(AnalyticsManager::isUserInExperiment(13));
    EXPECT_TRUE(analytics->callsOf("game", "customDimensions").empty());
}

TEST_F(Analytics, InitReportsLaunchAndTheHeldFirstRunEvent) {
    // Becomes group 25, which is expected below as custom_01, with its segment 2 as custom_02.
    random->push(0.25);
    launch();  // first run: event 93 raised before init
    EXPECT_TRUE(analytics->calls.empty());
    AnalyticsManager::init();
    auto init = analytics->callsOf("game", "initialize");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["build"], "1.1.3");
    auto dims = analytics->callsOf("game", "customDimensions");
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]["custom_01"], "25");
    EXPECT_EQ(dims[0]["custom_02"], "2");
    auto designs = analytics->callsOf("game", "design");
    // The launch event comes first and the held first-run event follows it, so the indexes below
    // depend on that order.
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_EQ(designs[0]["eventId"], "game-launch");
    EXPECT_EQ(designs[1]["eventId"], "game-launch-first");
    EXPECT_EQ(designs[1]["value"], 1000);
    EXPECT_EQ(analytics->callsOf("web", "screenView").at(0)["name"], "game-launch");
}

TEST_F(Analytics, LevelStartWithLabel3_7) {
    start(10);
    // The label is split at the dash for the game back end, giving world-3 and level-7, while the
    // web back end gets it whole. The 45 goes out as the web event's value and must not turn up as
    // a score, since a level start has none.
    AnalyticsManager::trackEvent(64, 45, "3-7");
    auto prog = analytics->callsOf("game", "progression");
    ASSERT_EQ(prog.size(), 1u);
    EXPECT_EQ(prog[0]["status"], "Start");
    EXPECT_EQ(prog[0]["progression01"], "world-3");
    EXPECT_EQ(prog[0]["progression02"], "level-7");
    EXPECT_FALSE(prog[0].contains("score"));
    auto screens = analytics->callsOf("web", "screenView");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]["name"], "level-3-7");
    auto events = analytics->callsOf("web", "event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["category"], "game");
    EXPECT_EQ(events[0]["action"], "game-level");
    EXPECT_EQ(events[0]["label"], "3-7");
    EXPECT_EQ(events[0]["value"], 45);
    EXPECT_EQ(events[0]["custom"]["aid"], "64");
    EXPECT_EQ(events[0]["custom"]["td-gamename"], "Quiblo");
}

TEST_F(Analytics, BoostPurchasePricesTheSinkWithTheDefaultPricing) {
    GameData& d = start(10);
    d.changeGameMode("TIMED");
    d.CurrentGroupIndex = 1;
    // Cleared a second time, so that nothing reported during the mode change can be counted as
    // part of the purchase.
    analytics->calls.clear();
    AnalyticsManager::trackEvent(90, 5, "buy-collapse");
    auto res = analytics->callsOf("game", "resource");
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0]["flow"], "Sink");
    EXPECT_EQ(res[0]["itemType"], "powerups");
    EXPECT_EQ(res[0]["itemId"], "collapse");
    // The event carries the pack size, 5, and the label "buy-collapse", from which the item id is
    // taken. The resource amount is the price of that pack in the current mode and group, which is
    // why both are set first; the pack size itself goes out as the design value.
    EXPECT_EQ(res[0]["amount"], d.getCoinPowerUpCost("collapse", 5));
    EXPECT_EQ(analytics->callsOf("game", "design").at(0)["value"], 5);
}

TEST_F(Analytics, SilentEventsAndEventsBeforeInit) {
    launch();
    AnalyticsManager::trackEvent(63, 1, "1-0");  // before init: dropped
    EXPECT_TRUE(analytics->calls.empty());
    start(10);
    AnalyticsManager::trackEvent(94, 500, "-Newb");
    AnalyticsManager::trackEvent(95, 750, "unlock-blue");
    AnalyticsManager::trackEvent(71);  // never raised, not in the table
    // Neither back end hears of the three events above: 94 and 95 are silent, and an id without a
    // row is ignored.
    EXPECT_TRUE(analytics->calls.empty());
}

TEST_F(Analytics, OtherRowsOfTheTable) {
    start(10);
    // The fourth argument is the score. It appears twice, as the score of the failed progression
    // and as the amount of the level resource.
    AnalyticsManager::trackEvent(65, 14, "1-2", 880);
    AnalyticsManager::trackEvent(89, -1, "addtiles");
    AnalyticsManager::trackEvent(92, -1, "tandemic.quiblo.reward.continue");
    auto prog = analytics->callsOf("game", "progression");
    ASSERT_EQ(prog.size(), 1u);
    EXPECT_EQ(prog[0]["status"], "Fail");
    EXPECT_EQ(prog[0]["score"], 880);
    auto res = analytics->callsOf("game", "resource");
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0]["itemType"], "level");
    EXPECT_EQ(res[0]["amount"], 880);
    auto designs = analytics->callsOf("game", "design");
    // Events 89 and 92 each give one design event, with the label appended after a colon. The
    // failed level gives none, so index 0 belongs to the boost.
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_EQ(designs[0]["eventId"], "game-powerup-used:addtiles");
    EXPECT_EQ(designs[1]["eventId"], "inapp-reward:rewardVideo:tandemic.quiblo.reward.continue");
    // The last web event is the one for the reward, as 92 was raised last.
    EXPECT_EQ(analytics->callsOf("web", "event").back()["category"], "inapp");
}

TEST_F(Analytics, RankWords) {
    // One word comes back as it is, two words give the second, and three words give an empty
    // string.
    EXPECT_EQ(AnalyticsManager::rankWord("Blue Grand Master"), "");
    EXPECT_EQ(AnalyticsManager::rankWord("Grand Master"), "Master");
    EXPECT_EQ(AnalyticsManager::rankWord("Newb"), "Newb");
    EXPECT_EQ(AnalyticsManager::rankWord(""), "");
}

TEST_F(Analytics, ScreensAndSessions) {
    start(10);
    AnalyticsManager::trackScreen("upgrades", "");
    AnalyticsManager::startSession();
    AnalyticsManager::endSession();
    EXPECT_EQ(analytics->callsOf("game", "design").at(0)["eventId"], "screen:upgrades");
    auto screens = analytics->callsOf("web", "screenView");
    // One view each from trackScreen, startSession and endSession, in call order, which the fixed
    // indexes rely on.
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0]["custom"]["action"], "screen");
    EXPECT_EQ(screens[1]["name"], "app-start");
    EXPECT_EQ(screens[2]["name"], "app-stop");
    EXPECT_EQ(analytics->callsOf("game", "endSession").size(), 1u);
}

}  // namespace
}  // namespace quiblo::testing
