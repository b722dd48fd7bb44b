// Launches, restores, the stored form and what survives bad or failing stores.
#include "PlayerDataFixture.h"

#include "game/data/SavedLevel.h"

using nlohmann::json;

namespace quiblo::testing {
namespace {

// Takes player data through launch, change, save and relaunch, with a store that can be given raw
// text or told to fail. A test plants a record, launch restores it into a new GameData, and stored
// or storedPlayer shows what the saves wrote back. The main record holds the player as an object,
// but levels, boosts and achievements as JSON text inside it; the user group lives in a record of
// its own. A new launch replaces the GameData of the one before, so references from an earlier
// launch must not be used afterwards.
class GameDataStore : public PlayerDataTest {};

TEST_F(GameDataStore, FirstLaunchGrantsOnceAndOpensInPuzzleMode) {
    GameData& d = launch();
    EXPECT_EQ(d.GameMode, "PUZZLE");
    EXPECT_EQ(d.CurrentGroupIndex, 100);
    EXPECT_EQ(d.Bank, 1000);
    ASSERT_EQ(d.PaidPowerUps.size(), 3u);
    EXPECT_EQ(d.PaidPowerUps[0].type, "addtime");
    EXPECT_EQ(d.PaidPowerUps[1].type, "collapse");
    EXPECT_EQ(d.PaidPowerUps[2].type, "addtiles");
    for (const auto& p : d.PaidPowerUps) EXPECT_EQ(p.count, 10);
    // The mark is in the store as soon as the launch is over, without a save by the test. It is
    // what keeps the second launch from granting the coins and boosts again.
    EXPECT_EQ(stored()["firstRun"], true);
    EXPECT_EQ(Common::LevelType, Common::LEVELTYPE_CHRISTMAS);

    // Second launch: whatever the player has now stays; nothing is granted.
    d.Bank = 37;
    d.usePaidPowerUp("collapse");
    // Bank was set as a plain field, which writes nothing by itself. This save makes sure that 37
    // is in the record the next launch reads.
    d.savePlayerData();
    GameData& again = launch();
    EXPECT_EQ(again.Bank, 37);
    EXPECT_EQ(again.getPaidPowerUpCount("collapse"), 9);
}

TEST_F(GameDataStore, ReturningPlayerWithoutFirstRunMarkKeepsBankAndBoosts) {
    // Written by an older build that did not store firstRun.
    store->save(GameData::RECORD,
                {{"player", {{"bank", 420}, {"gamemode", "TIMED"}}},
                 {"powerupdata", R"([{"type":"addtiles","count":2}])"}});
    GameData& d = launch();
    // The bank stays 420, neither replaced by the starting 1000 nor raised by it, and the missing
    // collapse boosts stay at 0 instead of the granted 10.
    EXPECT_EQ(d.Bank, 420);
    EXPECT_EQ(d.getPaidPowerUpCount("addtiles"), 2);
    EXPECT_EQ(d.getPaidPowerUpCount("collapse"), 0);
    // The launch adds the mark to the old record, so later launches find it.
    EXPECT_EQ(stored()["firstRun"], true);
}

TEST_F(GameDataStore, RestoreRulesByTable) {
    struct Case {
        const char* name;
        json player;
        std::function<void(const GameData&)> check;
    };
    // A bank that is negative, text or too large for an int is ignored and leaves 0, not the 1000
    // of a first launch. Flags are more lenient: both true and "true" count as set, but the number
    // 1 does not.
    const std::vector<Case> cases = {
        {"bank of 0 is read but not applied", {{"bank", 0}}, [](const GameData& d) { EXPECT_EQ(d.Bank, 0); }},
        {"negative bank ignored", {{"bank", -50}}, [](const GameData& d) { EXPECT_EQ(d.Bank, 0); }},
        {"bank as text ignored", {{"bank", "900"}}, [](const GameData& d) { EXPECT_EQ(d.Bank, 0); }},
        {"huge bank ignored", {{"bank", 1e300}}, [](const GameData& d) { EXPECT_EQ(d.Bank, 0); }},
        {"bank restored", {{"bank", 250}}, [](const GameData& d) { EXPECT_EQ(d.Bank, 250); }},
        {"lefthand as text", {{"lefthand", "true"}}, [](const GameData& d) { EXPECT_TRUE(d.LeftHandEnabled); }},
        {"lefthand as boolean", {{"lefthand", true}}, [](const GameData& d) { EXPECT_TRUE(d.LeftHandEnabled); }},
        {"lefthand as 1 is not true", {{"lefthand", 1}}, [](const GameData& d) { EXPECT_FALSE(d.LeftHandEnabled); }},
        {"tutorial flags are inverted",
         {{"tutorialshown", true}, {"tutorialshownpuzzle", "false"}},
         [](const GameData& d) {
             // The record stores "shown" while memory holds "still to show", so a stored true
             // becomes false here and the text "false" becomes true.
             EXPECT_FALSE(d.ShowTutorial);
             EXPECT_TRUE(d.ShowTutorialPuzzle);
         }},
        {"add-boosts reminder inverted", {{"addboostsshow", "true"}},
         [](const GameData& d) { EXPECT_FALSE(d.ShowAddBoostsReminder); }},
        {"streak and launch time", {{"gamelaunchlast", 1.5e12}, {"gamelaunchdailycount", 4}},
         [](const GameData& d) {
             // 1.5e12 does not fit in 32 bits, so the launch time must not pass through an int on
             // its way back.
             EXPECT_EQ(d.GameLaunchLast, 1.5e12);
             EXPECT_EQ(d.GameLaunchDailyCount, 4u);
         }},
        {"streak of 0 keeps 1", {{"gamelaunchdailycount", 0}},
         [](const GameData& d) { EXPECT_EQ(d.GameLaunchDailyCount, 1u); }},
        {"unknown mode is timed", {{"gamemode", "ZEN"}}, [](const GameData& d) { EXPECT_EQ(d.GameMode, "TIMED"); }},
        {"restrained mode switched on", {{"gamemoderestrained", "true"}},
         [](const GameData&) { EXPECT_TRUE(Constants::GAMEMODE_RESTRAINED); }},
        {"rank restored with its name", {{"rank", 2500}, {"grouprank", 3}},
         [](const GameData& d) {
             EXPECT_EQ(d.PlayerRank, 2500);
             // The planted record has just the rank number and the group rank. The name is worked
             // out again during the launch.
             EXPECT_EQ(d.PlayerRankName, "Orange Rookie");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test, not per row. Calling it here gives the next row a
        // fresh start, so that one record cannot leak into another case.
        SetUp();
        plantPlayer(c.player);
        c.check(launch());
    }
}

TEST_F(GameDataStore, SavedPlayerObjectHasEveryKeyAsObject) {
    launch();
    json p = storedPlayer();
    ASSERT_TRUE(p.is_object());
    // A key left out of the save would come back as its default at the next launch, and the player
    // would lose that setting without any error.
    for (const char* key : {"bank", "lastgroup", "rank", "grouprank", "tutorialshown", "tutorialshownpuzzle",
                            "tutorialcompleted", "tutorialcompletedpuzzle", "addboostsshow", "gamemoderestrained",
                            "lefthand", "notificationsrequested", "notificationsenabled", "gamelaunchlast",
                            "gamelaunchdailycount", "gamemode", "lastgrouptimed", "tutorialsavedgroup"}) {
        EXPECT_TRUE(p.contains(key)) << key;
    }
    EXPECT_TRUE(p["lefthand"].is_boolean());
    EXPECT_TRUE(p["bank"].is_number());
    // The lists are strings that contain JSON, so a reader has to parse twice: first the record,
    // then the text.
    EXPECT_TRUE(stored()["leveldata"].is_string());
    EXPECT_TRUE(stored()["powerupdata"].is_string());
}

TEST_F(GameDataStore, RoundTripGivesTheSameState) {
    GameData& d = launch();
    d.Levels.push_back(Level{});
    d.Levels.back().LevelName = "1-0";
    // The mode is switched before the group is set, so that group 4 is also remembered as the last
    // timed group, which is checked after the relaunch.
    d.changeGameMode("TIMED");
    d.recordTutorialShown();
    d.setGroupIndex(4);
    d.updateBank(1234);
    d.updateRank(5678);
    // Set before the achievement is recorded, whose restored entry is expected to carry group rank
    // 4.
    d.updateGroupRank(4);
    d.recordLeftHandEnabled(true);
    d.recordAddBoostsShown();
    d.recordTutorialCompleted();
    d.redeemCoinPowerUp("addtime", 5);
    d.recordAchievement("unlock-blue");
    d.savePlayerData();

    json leveldata = json::parse(stored()["leveldata"].get<std::string>());
    ASSERT_EQ(leveldata.size(), 1u);
    EXPECT_EQ(leveldata[0]["LevelName"], "1-0");
    // A level that was added but not played is saved with the NO_SCORE marker as its high score.
    EXPECT_EQ(leveldata[0]["HighScore"], SavedLevel::NO_SCORE);

    const std::string mode = d.GameMode;
    // These are copies because the relaunch below destroys the object they come from. They are
    // read after the purchase, which changed both the bank and the addtime count.
    const int bank = d.Bank, rank = d.PlayerRank, addtime = d.getPaidPowerUpCount("addtime");
    GameData& r = launch();  // d is gone now
    EXPECT_EQ(r.GameMode, mode);
    EXPECT_EQ(r.CurrentGroupIndex, 4);
    EXPECT_EQ(r.LastTimedGroupIndex, 4);
    EXPECT_EQ(r.Bank, bank);
    EXPECT_EQ(r.PlayerRank, rank);
    EXPECT_EQ(r.GroupRank, 4);
    EXPECT_EQ(r.ShowTutorial, false);
    EXPECT_EQ(r.TutorialCompleted, true);
    EXPECT_EQ(r.LeftHandEnabled, true);
    EXPECT_EQ(r.ShowAddBoostsReminder, false);
    EXPECT_EQ(r.getPaidPowerUpCount("addtime"), addtime);
    ASSERT_EQ(r.PlayerAchievements.size(), 1u);
    EXPECT_EQ(r.PlayerAchievements[0].id, "unlock-blue");
    EXPECT_EQ(r.PlayerAchievements[0].grouprank, 4);
}

TEST_F(GameDataStore, BadRecordsGiveDefaultsAndTheNextSaveSucceeds) {
    struct Case {
        const char* name;
        std::string raw;
        bool logged;  // a load failure the player's log should show
    };
    // Broken JSON and values of the wrong type in the record are logged as load failures. The two
    // rows marked false hold well-formed text with the wrong contents, such as achievements
    // without an id, and those are passed over without a log line.
    const std::vector<Case> cases = {
        {"not JSON", "this is not json", true},
        {"truncated", R"({"player":{"bank":12)", true},
        {"array for the record", "[1,2,3]", true},
        {"array for player", R"({"player":[1,2],"firstRun":true})", true},
        {"player as text", R"({"player":"{\"bank\":5}","firstRun":true})", true},
        {"powerupdata not text", R"({"powerupdata":{"type":"addtime"},"firstRun":true})", true},
        {"powerupdata garbage", R"({"powerupdata":"[{\"type\":","firstRun":true})", true},
        {"achievedata entries without id", R"({"achievedata":"[{\"type\":\"world\"},5,null]","firstRun":true})",
         false},
        {"leveldata of wrong shape", R"({"leveldata":"{\"a\":1}","firstRun":true})", false},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        store->setRawText(GameData::RECORD, c.raw);
        // The capture has to start before the launch, as the load message is written during it.
        engine::LogCapture log;
        GameData& d = launch();
        // Compares for equality, so a message that should not be there fails the row just as a
        // missing one does.
        EXPECT_EQ(log.contains("local storage load failed: "), c.logged) << log.text();
        EXPECT_GE(d.Bank, 0);
        EXPECT_TRUE(d.PlayerAchievements.empty());
        d.updateBank(5);
        d.savePlayerData();
        // The bad record must not block later saves. The value is compared with d.Bank because the
        // rows need not start from the same bank.
        EXPECT_EQ(storedPlayer()["bank"], d.Bank);
        EXPECT_FALSE(log.contains("local storage save failed"));
    }
}

TEST_F(GameDataStore, FailedSaveIsLoggedAndTheNextSaveWritesEverything) {
    GameData& d = launch();
    // Failing starts after the launch, so the store already holds the first-run record with a bank
    // of 1000.
    store->failSaves("disk full");
    engine::LogCapture log;
    d.updateBank(500);
    d.savePlayerData();
    EXPECT_TRUE(log.contains("local storage save failed: disk full"));
    // Memory keeps the change, 1000 + 500, while the store still has the old 1000. A failed save
    // does not undo anything.
    EXPECT_EQ(d.Bank, 1500);
    EXPECT_EQ(storedPlayer()["bank"], 1000);
    store->stopFailing();
    // An unrelated setting triggers the next save. Since the bank is written along with it, the
    // change that failed to reach the store earlier is not lost.
    d.recordLeftHandEnabled(true);
    EXPECT_EQ(storedPlayer()["bank"], 1500);
}

TEST_F(GameDataStore, UserGroupIsDrawnOnceAndAStoredZeroIsRedrawn) {
    GameData& d = launch();
    // Two draws are queued, for groups 42 and 7, but the first two reads may use just one: the
    // second read finds 42 in the store.
    random->push({0.42, 0.07});
    EXPECT_EQ(d.getUserAttributes().userGroup, 42);
    EXPECT_EQ(d.getUserAttributes().userGroup, 42);
    EXPECT_EQ(random->consumed(), 1u);
    // A stored 0 counts as no group, so the next read takes the second draw, 0.07, and writes 7
    // back to the store.
    store->save(GameData::USER_RECORD, {{"userGroup", 0}});
    EXPECT_EQ(d.getUserAttributes().userGroup, 7);
    EXPECT_EQ((*store->load(GameData::USER_RECORD))["userGroup"], 7);
}


TEST_F(GameDataStore, AWholeNumberStoredAsARealIsTheSameUserGroup) {
    GameData& d = launch();
    random->push({0.42});
    struct Case {
        const char* raw;
        int group;
    };
    // 53.0, 53 and 5.3e1 are the same whole number and are accepted. 53.5 is not whole, so it is
    // replaced by the queued draw, 0.42, which gives 42.
    for (const Case& c : {Case{R"({"userGroup":53.0})", 53}, Case{R"({"userGroup":53})", 53},
                          Case{R"({"userGroup":5.3e1})", 53}, Case{R"({"userGroup":53.5})", 42}}) {
        SCOPED_TRACE(c.raw);
        // Raw text keeps the exact spelling of the number, which is what this test is about.
        store->setRawText(GameData::USER_RECORD, c.raw);
        EXPECT_EQ(d.getUserAttributes().userGroup, c.group);
    }
    EXPECT_EQ(random->consumed(), 1u) << "only the fractional group was drawn anew";
}

TEST_F(GameDataStore, ASaveKeepsWhatThisBuildDoesNotKnow) {
    store->setRawText(GameData::RECORD,
                      R"({"firstRun":true,"cloudsync":{"token":"abc"},"player":{"bank":70,"season":4}})");
    GameData& d = launch();
    d.updateBank(5);
    d.savePlayerData();
    // The bank of 70 + 5 shows that the record really was rewritten, and yet the unknown entries
    // are still there, both at the top level and inside the player object.
    json record = stored();
    EXPECT_EQ(record["cloudsync"], json({{"token", "abc"}}));
    EXPECT_EQ(record["player"]["season"], 4);
    EXPECT_EQ(record["player"]["bank"], 75);
}

TEST_F(GameDataStore, ARecordThatCouldNotBeReadIsNeverSavedOverAndSaysSoOnce) {
    store->setRawText(GameData::RECORD,
                      R"({"firstRun":true,"player":{"bank":4321,"lastgroup":6,"lastgrouptimed":6,"gamemode":"TIMED"},)"
                      R"("achievedata":"[{\"id\":\"unlock-blue\"}]"})");
    const std::string before = *store->rawText(GameData::RECORD);
    // The record exists but reading it fails, which differs from having no record. Treating the
    // two alike would grant a first run and overwrite the 4321 coins.
    store->failLoads("Input/output error");
    engine::LogCapture log;
    GameData& d = launch();
    d.updateBank(10);
    d.setGroupIndex(2);
    d.recordLeftHandEnabled(true);
    EXPECT_TRUE(log.contains("local storage load failed: "));
    EXPECT_NE(log.text().find("Input/output error"), std::string::npos) << log.text();
    const std::string saveLine = "local storage save failed: ";
    std::size_t first = log.text().find(saveLine);
    ASSERT_NE(first, std::string::npos) << log.text();
    // Three changes were made above, and the refusal may be logged once for all of them, so a
    // search past the first hit must find nothing.
    EXPECT_EQ(log.text().find(saveLine, first + 1), std::string::npos) << "one line for every refused save: "
                                                                       << log.text();
    store->stopFailing();
    // Compares the whole text, so a partial write or a rewrite with the same values in another
    // layout would also fail.
    EXPECT_EQ(*store->rawText(GameData::RECORD), before);
}

TEST_F(GameDataStore, SavedLevelsFollowEveryChangeOfTheList) {
    GameData& d = launch();
    // Reads the level list from the store at each call, so the checks see what was saved and not
    // what is in memory.
    auto completed = [&] {
        std::vector<std::pair<std::string, bool>> out;
        for (const json& l : json::parse(stored()["leveldata"].get<std::string>())) {
            out.emplace_back(l["LevelName"].get<std::string>(), l["Completed"].get<bool>());
        }
        return out;
    };
    d.Levels.resize(2);
    d.Levels[0].LevelName = "1-0";
    d.Levels[1].LevelName = "1-1";
    d.Levels[1].LevelIndex = 1;
    d.savePlayerData();
    EXPECT_EQ(completed(), (std::vector<std::pair<std::string, bool>>{{"1-0", false}, {"1-1", false}}));
    d.Levels[1].Completed = true;
    // No explicit save here: changing the group saves by itself. The list has kept its size and
    // names, so the changed Completed flag alone has to reach the store.
    d.setGroupIndex(101);
    EXPECT_EQ(completed(), (std::vector<std::pair<std::string, bool>>{{"1-0", false}, {"1-1", true}}));
    // One entry is renamed and the other removed before a single save. The stored list must
    // neither keep the old name nor the entry that is gone.
    d.Levels[0].LevelName = "2-0";
    d.Levels.pop_back();
    d.savePlayerData();
    EXPECT_EQ(completed(), (std::vector<std::pair<std::string, bool>>{{"2-0", false}}));
}

}  // namespace
}  // namespace quiblo::testing
