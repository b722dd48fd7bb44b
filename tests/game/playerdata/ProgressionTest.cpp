// Ranks, achievements and the daily-launch streak.
#include "PlayerDataFixture.h"

using nlohmann::json;

namespace quiblo::testing {
namespace {

// Checks what a player's rank, group and daily launches earn. Achievements take two steps:
// findAchievements() lists what is due, and recordAchievement() pays it into the bank and keeps
// it. The daily streak pays through recordGameLaunchDaily() and leaves no achievement behind.
// Tests set fields of a launched GameData directly or move the virtual clock, then compare names,
// ids, the bank and the stored record.
class Progression : public PlayerDataTest {};

TEST_F(Progression, RankNamesNeedTheirThresholdStrictlyExceeded) {
    struct Case {
        int rank;
        int groupRank;
        const char* name;
    };
    // A rank on the threshold still has the lower name: 1000 is Newb, 1001 Beginner. The group
    // rank can put a name in front, as 3 gives Orange and 100 Santa; -1 and 101 add nothing.
    const Case cases[] = {
        {99, -1, ""}, {100, -1, ""}, {101, -1, "Newb"}, {1000, -1, "Newb"}, {1001, -1, "Beginner"},
        {2500, 3, "Orange Rookie"}, {101, 100, "Santa Newb"}, {101, 101, "Newb"}, {10000001, 8, "Red Doyen"},
    };
    GameData& d = launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        d.PlayerRank = c.rank;
        d.GroupRank = c.groupRank;
        // Cleared so that a case can't pass on the name left by the one before.
        d.PlayerRankName.clear();
        EXPECT_EQ(d.getPlayerRankLevel(true), c.name);
    }
}

TEST_F(Progression, RankAt100IsFoundAndPaidWhileTheNameStaysEmpty) {
    GameData& d = launch();
    d.PlayerRank = 100;
    // Finding asks for at least the threshold where the name asks for more, so rank 100 already
    // earns rank-1.
    auto found = d.findAchievements(d.PlayerRank, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "rank-1");
    int bank = d.Bank;
    EXPECT_TRUE(d.recordAchievement("rank-1"));
    EXPECT_EQ(d.Bank, bank + 500);
    EXPECT_EQ(d.getPlayerRankLevel(), "");
    d.PlayerRank = 1000;
    found = d.findAchievements(d.PlayerRank, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "rank-2");
}

TEST_F(Progression, EnteringGroup5FindsFourWorldsAtOnce) {
    GameData& d = launch();
    d.changeGameMode("TIMED");
    auto found = d.findAchievements(0, 5);
    std::vector<std::string> ids;
    int total = 0;
    for (const auto& a : found) {
        ids.push_back(a.id);
        total += a.reward;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"unlock-blue", "unlock-orange", "unlock-aqua", "unlock-pink"}));
    EXPECT_EQ(total, 11250);
    // The game is still in timed mode, so it is the group number that rules the worlds out.
    EXPECT_TRUE(d.findAchievements(0, 100).empty());  // no worlds in puzzle groups
}

TEST_F(Progression, RecordingRulesAndWhatReachesTheStore) {
    GameData& d = launch();
    d.GroupRank = 3;
    engine::LogCapture log;
    EXPECT_FALSE(d.recordAchievement("unlock-nowhere"));
    EXPECT_TRUE(log.contains("Achievement key not found."));

    int bank = d.Bank;
    EXPECT_TRUE(d.recordAchievement("unlock-blue"));
    EXPECT_FALSE(d.recordAchievement("unlock-blue"));  // held: nothing paid twice
    EXPECT_EQ(d.Bank, bank + 750);
    // The credit and the achievement reach the store together.
    EXPECT_EQ(storedPlayer()["bank"], bank + 750);
    // achievedata is a string that itself holds JSON, so it is parsed a second time.
    json held = json::parse(stored()["achievedata"].get<std::string>());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["id"], "unlock-blue");
    EXPECT_EQ(held[0]["grouprank"], 3);
    EXPECT_EQ(held[0]["icon"], "world-blue");
}

TEST_F(Progression, GroupRankFollowsPuzzleAndOnlyRisesInTimed) {
    GameData& d = launch();
    d.updateGroupRank(100);
    EXPECT_EQ(d.getGroupRankName(), "Santa");
    d.updateGroupRank(101);
    EXPECT_EQ(d.GroupRank, 101);
    EXPECT_EQ(d.getGroupRankName(), "");
    d.changeGameMode("TIMED");
    d.updateGroupRank(5);
    EXPECT_EQ(d.GroupRank, 101);  // 101 tops every timed group
    EXPECT_EQ(d.getGroupRankName(3), "Orange");
}

TEST_F(Progression, DailyStreakByHoursSinceTheLastCountedLaunch) {
    GameData& d = launch();
    clock->setLocalNow(2026, 12, 1, 9, 30, 15);
    EXPECT_FALSE(d.recordGameLaunchDaily().has_value());  // first launch starts the clock
    EXPECT_EQ(d.GameLaunchDailyCount, 1u);
    const double first = d.GameLaunchLast;

    clock->advanceMillis(23LL * 3600 * 1000);
    EXPECT_FALSE(d.recordGameLaunchDaily().has_value());
    EXPECT_EQ(d.GameLaunchDailyCount, 1u);
    EXPECT_EQ(d.GameLaunchLast, first);  // the earlier time is kept

    // Had the launch at 23 h moved the stored time, this gap would be 2 h and the day wouldn't
    // count.
    clock->advanceMillis(2LL * 3600 * 1000);  // 25 h after the counted launch
    int bank = d.Bank;
    auto earned = d.recordGameLaunchDaily();
    ASSERT_TRUE(earned.has_value());
    EXPECT_EQ(earned->id, "daily-2");
    EXPECT_EQ(d.GameLaunchDailyCount, 2u);
    EXPECT_EQ(d.Bank, bank + 1000);
    EXPECT_TRUE(d.PlayerAchievements.empty());  // paid, never held
    EXPECT_EQ(storedPlayer()["gamelaunchdailycount"], 2);

    // A gap of 49 h breaks the streak; the count goes to 1, not 0, as this launch is the first day
    // of a new one.
    clock->advanceMillis(49LL * 3600 * 1000);
    EXPECT_FALSE(d.recordGameLaunchDaily().has_value());
    EXPECT_EQ(d.GameLaunchDailyCount, 1u);
}

TEST_F(Progression, StreakPaymentsByLength) {
    struct Case {
        unsigned before;
        const char* id;
        int paid;
    };
    // The first number is the count ahead of the launch: 4 becomes 5 and pays 5000, while 59
    // becomes 60 and 89 becomes 90, both paying as daily-30. A null id stands for a day without
    // payment, such as 31.
    const Case cases[] = {{3, nullptr, 0},        {4, "daily-5", 5000},     {30, nullptr, 0},
                          {58, nullptr, 0},       {59, "daily-30", 100000}, {89, "daily-30", 100000},
                          {1, "daily-2", 1000},   {9, "daily-10", 10000}};
    GameData& d = launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + 1);
        clock->setLocalNow(2026, 12, 10, 12, 0, 0);
        d.GameLaunchDailyCount = c.before;
        // 25 h back is far enough for a new day and near enough to keep the streak.
        d.GameLaunchLast = static_cast<double>(clock->localNow().epochMillis - 25LL * 3600 * 1000);
        int bank = d.Bank;
        auto earned = d.recordGameLaunchDaily();
        EXPECT_EQ(d.GameLaunchDailyCount, c.before + 1);
        EXPECT_EQ(earned.has_value(), c.id != nullptr);
        // EXPECT lets the test run on after a failure, so earned is checked again before it is
        // dereferenced.
        if (c.id && earned) {
            EXPECT_EQ(earned->id, c.id);
        }
        EXPECT_EQ(d.Bank - bank, c.paid);
    }
}

TEST_F(Progression, StoredAchievementsWithoutIdOrTypeAreDropped) {
    // Planted before the launch. Of the four entries the second lacks a type, the third lacks an
    // id and the last is not an object, so rank-1 is what remains.
    store->save(GameData::RECORD,
                {{"firstRun", true},
                 {"achievedata", R"([{"id":"rank-1","type":"total","grouprank":2},{"id":"x"},{"type":"world"},7])"}});
    GameData& d = launch();
    ASSERT_EQ(d.PlayerAchievements.size(), 1u);
    EXPECT_TRUE(d.hasAchievement("rank-1"));
    EXPECT_FALSE(d.canRecordAchievement("rank-1"));
    EXPECT_TRUE(d.canRecordAchievement("rank-2"));
}

}  // namespace
}  // namespace quiblo::testing
