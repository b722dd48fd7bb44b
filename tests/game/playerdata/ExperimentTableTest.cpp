// Experiments by status and by date, on a table handed to the analytics manager.
#include "tests/game/playerdata/PlayerDataFixture.h"

namespace quiblo {
namespace {

using Experiment = AnalyticsManager::Experiment;

class ExperimentTable : public testing::PlayerDataTest {
protected:
    // A player of `userGroup` on `today`, with the manager holding `table`.
    void start(int userGroup, const engine::LocalDateTime& today, std::map<int, Experiment> table) {
        store->save(GameData::USER_RECORD, {{"userGroup", userGroup}});
        clock->setLocalNow(today.year, today.month, today.day, today.hour, today.minute, today.second);
        // A stored 0 is drawn again; a draw this small gives 0 once more.
        random->push(0.001);
        launch();
        AnalyticsManager::useExperiments(std::move(table));
        AnalyticsManager::init();
    }
    // The next case starts from nothing: no player data, the manager's state
    // as a new run has it (the built-in table again).
    void forget() {
        Common::state() = Common::State{};
        AnalyticsManager::state() = AnalyticsManager::State{};
    }
};

TEST_F(ExperimentTable, StatusesDecideBeforeDatesAndGroups) {
    // Dates and groups that would hold nobody: only the status can let a player in.
    const auto table = [](const char* status) {
        return std::map<int, Experiment>{{21, {21, "x", status, 90, 91, "2030-01-01", "2030-01-02"}}};
    };
    struct Case {
        const char* status;
        bool in;
    };
    for (const Case c : {Case{"test", true}, Case{"success", true}, Case{"failed", false}, Case{"inactive", false}}) {
        SCOPED_TRACE(c.status);
        start(30, {2016, 7, 1, 12, 0, 0}, table(c.status));
        EXPECT_EQ(AnalyticsManager::isUserInExperiment(21), c.in);
        EXPECT_FALSE(AnalyticsManager::isUserInExperiment(22));  // not in the table
        forget();
    }
}

TEST_F(ExperimentTable, ADatedExperimentHoldsStrictlyBetweenItsDaysForItsGroups) {
    const std::map<int, Experiment> table = {
        {31, {31, "dated", "running", 20, 40, "2016-06-01", "2016-09-30"}},
    };
    struct Case {
        engine::LocalDateTime today;
        int group;
        bool in;
    };
    const Case cases[] = {
        {{2016, 7, 15, 9, 0, 0}, 20, true},    // the first group of the range
        {{2016, 7, 15, 9, 0, 0}, 39, true},
        {{2016, 7, 15, 9, 0, 0}, 40, false},   // the end group is outside
        {{2016, 7, 15, 9, 0, 0}, 19, false},
        {{2016, 6, 1, 23, 0, 0}, 30, false},   // the start day itself is not between
        {{2016, 6, 2, 0, 0, 0}, 30, true},
        {{2016, 9, 29, 23, 0, 0}, 30, true},
        {{2016, 9, 30, 0, 0, 0}, 30, false},   // nor the end day
        {{2017, 7, 15, 9, 0, 0}, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" +
                     std::to_string(c.today.day) + " group " + std::to_string(c.group));
        start(c.group, c.today, table);
        EXPECT_EQ(AnalyticsManager::isUserInExperiment(31), c.in);
        forget();
    }
}

TEST_F(ExperimentTable, GroupZeroIsInNoExperimentWhateverItsStatus) {
    start(0, {2016, 7, 1, 12, 0, 0}, {{1, {1, "t", "test", 0, 100, "2000-01-01", "2099-01-01"}}});
    EXPECT_FALSE(AnalyticsManager::isUserInExperiment(1));
}

TEST_F(ExperimentTable, ANewRunHasTheBuiltInTable) {
    start(30, {2016, 7, 1, 12, 0, 0}, {{13, {13, "tutorial-inline", "failed", 0, 100, "", ""}}});
    EXPECT_FALSE(AnalyticsManager::isUserInExperiment(13));
    forget();
    launch();
    AnalyticsManager::init();
    EXPECT_EQ(AnalyticsManager::experiments().size(), 5u);
    EXPECT_TRUE(AnalyticsManager::isUserInExperiment(13));
}

}  // namespace
}  // namespace quiblo
