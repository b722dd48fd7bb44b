// The daily reminder's texts, the permission check and the desktop schedule.
#include "PlayerDataFixture.h"

#include "engine/notifications/DesktopNotifications.h"
#include "game/manager/NotificationManager.h"

using nlohmann::json;

namespace quiblo::testing {
namespace {

// Tests the daily reminder from two sides. The Reminders tests check the streak text and, on a
// launched game, what NotificationManager hands to the recording double. The DesktopNotifications
// tests leave the fixture out and build the desktop class on a store and clock of their own;
// destroying one object and building another on the same store stands for a restart. Due reminders
// appear when update() runs after the virtual clock has been moved on.
class Reminders : public PlayerDataTest {};

TEST_F(Reminders, StreakTexts) {
    struct Case {
        unsigned streak;
        const char* text;
    };
    // The text counts down to the next paying streak: 4 days is 1 short of 5, 9 is 1 short of 10,
    // 10 is 10 short of 20 and 29 is 1 short of 30. Day 1 has no count in front, and from 30 on
    // nothing but the number changes.
    const Case cases[] = {
        {1, "Play today to earn 1,000 Bonus PIPs!"},
        {2, "2 DAYS IN A ROW! Play today to earn 2,000 Bonus PIPs!"},
        {4, "4 DAYS IN A ROW! 1 more to earn 5,000 Bonus PIPs!"},
        {9, "9 DAYS IN A ROW! 1 more to earn 10,000 Bonus PIPs!"},
        {10, "10 DAYS IN A ROW! 10 more to earn 100,000 Bonus PIPs!"},
        {29, "29 DAYS IN A ROW! 1 more to earn 1,000,000 Bonus PIPs!"},
        {30, "30 DAYS IN A ROW! INCREDIBLE! KEEP IT GOING!! (Earn 1M Bonus PIPs for every extra 30 days.)"},
        {75, "75 DAYS IN A ROW! INCREDIBLE! KEEP IT GOING!! (Earn 1M Bonus PIPs for every extra 30 days.)"},
    };
    for (const auto& c : cases) EXPECT_EQ(NotificationManager::streakText(c.streak), c.text) << c.streak;
}

TEST_F(Reminders, ScheduledOneDayAheadWithTheExpandedStyleOnlyPast40Characters) {
    GameData& d = launch();
    d.GameLaunchDailyCount = 1;
    // Each reminder draws one number for its header, so the order here fixes both: 0.3 for the
    // first, 0.0 for the second.
    random->push({0.3, 0.0});  // header 1 ("How YOU doin'?"), then header 0
    NotificationManager::scheduleDailyReminder();
    NotificationManager::scheduleDailyReminder();
    ASSERT_EQ(notifications->scheduled.size(), 2u);
    const auto& plain = notifications->scheduled[0];
    EXPECT_EQ(plain.id, 100002);
    EXPECT_EQ(plain.title, "How YOU doin'?");
    EXPECT_EQ(plain.body, "Play today to earn 1,000 Bonus PIPs!");
    // 36 characters stay under the limit of 40; the second body has 57, since its header adds text
    // in front, and gets the expanded style.
    EXPECT_EQ(plain.body.size(), 36u);
    EXPECT_FALSE(plain.expandedText);
    EXPECT_EQ(plain.delaySeconds, 86400);
    EXPECT_EQ(plain.color, "#777777");
    EXPECT_EQ(plain.payload, "{}");
    const auto& longer = notifications->scheduled[1];
    EXPECT_EQ(longer.title, "Tap? Tap? *tear*");
    EXPECT_EQ(longer.body, "Your tiles miss you! Play today to earn 1,000 Bonus PIPs!");
    EXPECT_TRUE(longer.expandedText);
    EXPECT_EQ(notifications->pending.size(), 1u);  // same id: replaced
}

TEST_F(Reminders, PermissionCheckByState) {
    struct Case {
        const char* name;
        engine::NotificationPermission state, answer;
        bool requested, enabled;  // stored before
        bool expectRequested, expectEnabled, expectSave;
    };
    using P = engine::NotificationPermission;
    // A save is expected just where a flag changes. A denied player recorded as enabled is
    // switched off and saved, while one already stored as requested but not enabled causes no
    // write.
    const Case cases[] = {
        {"authorised, flags stored", P::Authorized, P::Authorized, true, true, true, true, false},
        {"authorised, flags missing", P::Authorized, P::Authorized, false, false, true, true, true},
        {"undetermined, player allows", P::NotDetermined, P::Authorized, false, false, true, true, true},
        {"undetermined, player refuses", P::NotDetermined, P::Denied, false, false, true, false, true},
        {"denied, was enabled", P::Denied, P::Denied, true, true, true, false, true},
        {"denied, already recorded", P::Denied, P::Denied, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again by hand so that each case gets new doubles; the check for exactly one category
        // then counts this case's init() alone.
        SetUp();
        GameData& d = launch();
        d.NotificationsRequested = c.requested;
        d.NotificationsEnabled = c.enabled;
        notifications->state = c.state;
        notifications->answer = c.answer;
        // Taken after the launch, so that a save made while launching isn't counted as one by
        // init().
        int saves = store->saveCount();
        NotificationManager::init();
        EXPECT_EQ(d.NotificationsRequested, c.expectRequested);
        EXPECT_EQ(d.NotificationsEnabled, c.expectEnabled);
        EXPECT_EQ(store->saveCount() > saves, c.expectSave);
        ASSERT_EQ(notifications->categories.size(), 1u);
        const auto& cat = notifications->categories[0];
        EXPECT_EQ(cat.id, NotificationManager::CAT_REMINDER_DAILY);
        ASSERT_EQ(cat.actions.size(), 2u);
        EXPECT_EQ(cat.actions[0].title, "Dismiss");
        EXPECT_TRUE(cat.actions[0].destructive);
        EXPECT_EQ(cat.actions[1].id, NotificationManager::ACCEPT_ID);
    }
}

TEST_F(Reminders, NothingOnADeviceWithoutNotifications) {
    launch();
    notifications->supported = false;
    NotificationManager::init();
    NotificationManager::scheduleDailyReminder();
    EXPECT_TRUE(notifications->categories.empty());
    EXPECT_TRUE(notifications->scheduled.empty());
}

TEST(DesktopNotifications, ScheduleAndPermissionSurviveARestartAndReplaceById) {
    engine::MemoryStore store;
    engine::VirtualClock clock;
    clock.setLocalNow(2026, 12, 23, 8, 0, 0);
    std::vector<std::string> shown;
    auto present = [&](const engine::LocalNotification& n) { shown.push_back(n.title); };
    int asked = 0;
    {
        // This object ends with the block; the store and the clock live on, and they are all that
        // the next one shares with it.
        engine::DesktopNotifications n(
            store, clock, [&](std::function<void(bool)> answer) { ++asked; answer(true); }, present);
        n.initialize();
        EXPECT_EQ(n.permission(), engine::NotificationPermission::NotDetermined);
        bool told = false;
        n.setPermissionListener([&] { told = true; });
        n.requestPermission();
        EXPECT_TRUE(told);
        n.schedule({.id = 100002, .title = "first", .delaySeconds = 86400});
        n.schedule({.id = 100002, .title = "second", .delaySeconds = 86400});
        EXPECT_EQ(n.pending().size(), 1u);
    }
    // This asker would refuse. With asked still at 1 and the permission still Authorized, the
    // answer must have come from the store.
    engine::DesktopNotifications again(
        store, clock, [&](std::function<void(bool)> answer) { ++asked; answer(false); }, present);
    again.initialize();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(again.permission(), engine::NotificationPermission::Authorized);
    ASSERT_EQ(again.pending().size(), 1u);
    EXPECT_EQ(again.pending().at(100002).notification.title, "second");

    // The reminder is due 86400 seconds after it was scheduled: 86399 seconds show nothing, and
    // one more second shows it and takes it off the pending list.
    clock.advanceMillis(86399LL * 1000);
    again.update();
    EXPECT_TRUE(shown.empty());
    clock.advanceMillis(1000);
    again.update();
    EXPECT_EQ(shown, std::vector<std::string>{"second"});
    EXPECT_TRUE(again.pending().empty());
}

TEST(DesktopNotifications, DamagedScheduleEntriesAreDropped) {
    engine::MemoryStore store;
    engine::VirtualClock clock;
    // Of the three entries one has an id that is not a number and one is not an object; they are
    // dropped without losing the entry with id 7 or the permission.
    store.setRawText(engine::DesktopNotifications::RECORD,
                     R"({"permission":"denied","pending":[{"id":"x"},{"id":7,"due":5,"title":"ok"},3]})");
    engine::DesktopNotifications n(store, clock, {}, [](const engine::LocalNotification&) {});
    n.initialize();
    EXPECT_EQ(n.permission(), engine::NotificationPermission::Denied);
    ASSERT_EQ(n.pending().size(), 1u);
    EXPECT_EQ(n.pending().at(7).notification.title, "ok");
}

}  // namespace
}  // namespace quiblo::testing

namespace quiblo::testing {
namespace {

TEST(DesktopNotifications, AnAnswerThatComesLaterIsStillRecorded) {
    engine::MemoryStore store;
    engine::VirtualClock clock;
    // Holds the callback so the test can answer after requestPermission() has returned. Until then
    // the permission stays NotDetermined.
    std::function<void(bool)> pendingAnswer;
    engine::DesktopNotifications n(
        store, clock, [&](std::function<void(bool)> answer) { pendingAnswer = std::move(answer); },
        [](const engine::LocalNotification&) {});
    bool told = false;
    n.setPermissionListener([&] { told = true; });
    n.requestPermission();
    EXPECT_EQ(n.permission(), engine::NotificationPermission::NotDetermined);
    // Stops the test if no callback was handed over, since calling an empty std::function throws.
    ASSERT_TRUE(pendingAnswer);
    pendingAnswer(false);
    EXPECT_TRUE(told);
    EXPECT_EQ(n.permission(), engine::NotificationPermission::Denied);
    EXPECT_EQ((*store.load(engine::DesktopNotifications::RECORD))["permission"], "denied");
}

}  // namespace
}  // namespace quiblo::testing
