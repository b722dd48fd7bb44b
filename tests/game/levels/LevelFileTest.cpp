// Reading level files: defaults of missing fields, malformed entries, files that do not load.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "game/Common.h"
#include "game/data/GameData.h"

namespace quiblo {
namespace {

const char* kMinimal = R"({"alertTutorial": [], "inlineTutorial": [],
  "timed": [{"trackIndex": 12, "group": 1, "level": 0}], "puzzle": []})";

TEST(LevelRecordFields, MissingFieldsTakeTheirDefaults) {
    const auto r = LevelTable::parseRecord(R"({"trackIndex": 3, "group": 1, "level": 2})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->size, 0);
    EXPECT_EQ(r->time, 20000);
    EXPECT_EQ(r->timerMillis(), 20000);
    EXPECT_FALSE(r->moves.has_value());
    EXPECT_FALSE(r->hasMoveCounter());
    EXPECT_EQ(r->maxTiles, 1);
    EXPECT_EQ(r->minTiles, 1);
    EXPECT_EQ(r->color, 0);
    EXPECT_FALSE(r->negTiles.has_value());
    EXPECT_TRUE(r->presetTiles.empty());
    EXPECT_TRUE(r->brickTiles.empty());
    EXPECT_EQ(r->blankRate, 0);
    EXPECT_EQ(r->rotatingRate, 0);
    EXPECT_EQ(r->refillRate, 0);
    EXPECT_FALSE(r->tutorial);
    EXPECT_FALSE(r->alert.has_value());
    EXPECT_FALSE(r->timerValue.has_value());
    EXPECT_EQ(r->addtiles + r->addtime + r->collapse, 0);
    EXPECT_TRUE(r->groupName.empty());
}

TEST(LevelRecordFields, TimesMovesAndTiles) {
    struct Case {
        const char* json;
        int timer;
        bool moveCounter;
    };
    const Case cases[] = {
        {R"({"trackIndex":0,"group":0,"level":0,"time":0})", 20000, false},
        {R"({"trackIndex":0,"group":0,"level":0,"time":-1,"moves":-1})", -1, false},
        {R"({"trackIndex":0,"group":0,"level":0,"time":45000,"moves":0})", 45000, false},
        {R"({"trackIndex":0,"group":0,"level":0,"moves":3})", 20000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto r = LevelTable::parseRecord(c.json);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->timerMillis(), c.timer);
        EXPECT_EQ(r->hasMoveCounter(), c.moveCounter);
    }
    const auto r = LevelTable::parseRecord(
        R"({"trackIndex":0,"group":0,"level":0,"negTiles":[[1,2],[2,-2,1],[3],[1,"x"]],
            "presetTiles":[[0,0,0],[1,0,4,"rotating"],[2,0,5,"other"],[3,3],["a",1,2]],
            "brickTiles":[[1,1],[2],[5,5,5]]})");
    ASSERT_TRUE(r.has_value());
    // Holes are kept as written (length decides), entries that are not numbers are dropped.
    EXPECT_EQ(r->negTiles->size(), 3u);
    EXPECT_EQ(r->holeCells(), (std::vector<LevelCell>{{1, 2}}));
    EXPECT_EQ(r->presetTiles, (std::vector<LevelTile>{{0, 0, 0, false}, {1, 0, 4, true}, {2, 0, 5, false},
                                                      {3, 3, 1, false}}));
    EXPECT_EQ(r->brickTiles, (std::vector<LevelCell>{{1, 1}, {5, 5}}));
}

TEST(LevelRecordFields, WrongKindsAreIgnoredWithALogLine) {
    engine::LogCapture log;
    const auto r = LevelTable::parseRecord(
        R"({"trackIndex":1,"group":1,"level":1,"size":"big","time":1.5,"tutorial":"yes","blankRate":true})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->size, 0);
    EXPECT_EQ(r->time, 20000);
    EXPECT_FALSE(r->tutorial);
    EXPECT_EQ(r->blankRate, 0);
    EXPECT_TRUE(log.contains("bad size"));
    EXPECT_TRUE(log.contains("bad time"));
    // A record without its identity is no record.
    EXPECT_FALSE(LevelTable::parseRecord(R"({"group":1,"level":1})").has_value());
    EXPECT_FALSE(LevelTable::parseRecord(R"([1,2])").has_value());
    EXPECT_FALSE(LevelTable::parseRecord("{").has_value());
}

TEST(LevelFile, BadFilesAreClearErrorsNamingTheFile) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "{\"timed\": [", "level table bad.json"},
        {"not an object", "[1, 2, 3]", "not a JSON object"},
        {"a list missing", R"({"alertTutorial": [], "inlineTutorial": [], "timed": []})", "no \"puzzle\" list"},
        {"no records", R"({"alertTutorial": [], "inlineTutorial": [], "timed": [], "puzzle": [1]})",
         "no level records"},
        {"too deep", std::string(5000, '[') + std::string(5000, ']'), "level table bad.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        LevelList list;
        EXPECT_FALSE(list.loadLevelTableText(c.text, "bad.json"));
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        EXPECT_TRUE(list.levelTable().empty());
        list.loadLevelData(false);
        EXPECT_TRUE(list.Levels.empty());
    }
}

TEST(LevelFile, MalformedRecordsAreSkipped) {
    engine::LogCapture log;
    LevelList list;
    ASSERT_TRUE(list.loadLevelTableText(
        R"({"alertTutorial": [], "inlineTutorial": [], "puzzle": [],
            "timed": [{"trackIndex": 12, "group": 1, "level": 0}, "junk", {"group": 1}, {"trackIndex": 13, "group": 1, "level": 1}]})",
        "t.json"));
    list.loadLevelData(false);
    ASSERT_EQ(list.Levels.size(), 2u);
    EXPECT_EQ(list.Levels[1].LevelName, "1-1");
    EXPECT_EQ(log.lineCount(), 2);
}

TEST(CommonInit, MissingLevelFileIsAnErrorAtStartUpNotACrash) {
    engine::LogCapture log;
    const std::string path = std::string(QUIBLO_RUNTIME_DIR) + "/no-such-dir/levels.json";
    EXPECT_FALSE(Common::init(path));
    ASSERT_NE(Common::Data, nullptr);
    EXPECT_TRUE(Common::Data->Levels.empty());
    EXPECT_EQ(Common::Data->getTimedLayer(1, 0), nullptr);
    EXPECT_TRUE(log.contains(path));
}

TEST(CommonInit, BuildsTheListFromTheFile) {
    const std::string path = std::string(QUIBLO_RUNTIME_DIR) + "/levels-test-minimal.json";
    {
        std::ofstream out(path);
        out << kMinimal;
    }
    ASSERT_TRUE(Common::init(path));
    ASSERT_EQ(Common::Data->Levels.size(), 1u);
    EXPECT_EQ(Common::Data->getTimedLayer(1, 0)->LevelData->trackIndex, 12);
    std::remove(path.c_str());

    ASSERT_TRUE(Common::init(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json"));
    EXPECT_EQ(Common::Data->Levels.size(), 122u);
    Common::Data->loadLevelData(true);
    EXPECT_EQ(Common::Data->Levels.size(), 115u);
}

}  // namespace
}  // namespace quiblo
