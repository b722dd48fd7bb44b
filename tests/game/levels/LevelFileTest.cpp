// Reading level files: defaults of missing fields, malformed entries, files that do not load.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Common.h"
#include "game/data/GameData.h"

namespace quiblo {
namespace {

// Feeds JSON to the level loader and checks both the records that result and the log lines, which
// are how refused input is reported. LevelTable::parseRecord reads a single record, while
// loadLevelTableText reads a whole table and loadLevelData then builds Levels from it, so the two
// must run in that order. Common::init goes from a path to a built list in Common::Data, which is
// global and keeps its content until the next init. A LogCapture has to exist before the call
// whose messages it checks.
const char* kMinimal = R"({"alertTutorial": [], "inlineTutorial": [],
  "timed": [{"trackIndex": 12, "group": 1, "level": 0}], "puzzle": []})";

TEST(LevelRecordFields, MissingFieldsTakeTheirDefaults) {
    const auto r = LevelTable::parseRecord(R"({"trackIndex": 3, "group": 1, "level": 2})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->size, 0);
    EXPECT_EQ(r->time, 20000);
    EXPECT_EQ(r->timerMillis(), 20000);
    // moves and negTiles are optional values, so an absent field can be told from one written as 0
    // or as an empty list.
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
    // A time of 0 counts as not set and gives the default 20000, while -1 is passed on unchanged.
    // Only a positive number of moves turns the move counter on.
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
    // Of the three entries kept, only [1,2] has exactly two numbers and so names a hole; [2,-2,1]
    // and [3] stay in negTiles without effect here.
    EXPECT_EQ(r->holeCells(), (std::vector<LevelCell>{{1, 2}}));
    // [3, 3] has no PIP count: malformed, not a 1-PIP tile.
    EXPECT_EQ(r->presetTiles, (std::vector<LevelTile>{{0, 0, 0, false}, {1, 0, 4, true}, {2, 0, 5, false}}));
    // A brick needs at least two numbers: [2] is dropped, while the third number of [5,5,5] is
    // ignored.
    EXPECT_EQ(r->brickTiles, (std::vector<LevelCell>{{1, 1}, {5, 5}}));
}

TEST(LevelRecordFields, WrongKindsAreIgnoredWithALogLine) {
    engine::LogCapture log;
    const auto r = LevelTable::parseRecord(
        R"({"trackIndex":1,"group":1,"level":1,"size":"big","time":1.5,"tutorial":"yes","blankRate":true})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->size, 0);
    // A fractional time is a wrong kind as well: 1.5 is not cut to 1, and the default stays.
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
    // Each text must make the whole load fail. One usable timed record is the least a table needs:
    // puzzle records do not make up for it, and a list whose every entry is refused counts as
    // empty. The last text nests 5000 arrays, which must end in an error rather than exhaust the
    // stack.
    const Case cases[] = {
        {"not json", "{\"timed\": [", "level table bad.json"},
        {"not an object", "[1, 2, 3]", "not a JSON object"},
        {"a list missing", R"({"alertTutorial": [], "inlineTutorial": [], "timed": []})", "no \"puzzle\" list"},
        {"no records", R"({"alertTutorial": [], "inlineTutorial": [], "timed": [], "puzzle": [1]})",
         "level table bad.json: no usable timed level"},
        {"only puzzle levels",
         R"({"alertTutorial": [], "inlineTutorial": [], "timed": [], "puzzle": [{"trackIndex": 1, "group": 101, "level": 0}]})",
         "level table bad.json: no usable timed level"},
        {"every timed record broken",
         R"({"alertTutorial": [], "inlineTutorial": [], "puzzle": [],
             "timed": [{"trackIndex": 12, "group": "one", "level": 0}, {"trackIndex": 13, "group": 1, "level": 1, "size": 30000}, 7]})",
         "level table bad.json: no usable timed level"},
        {"too deep", std::string(5000, '[') + std::string(5000, ']'), "level table bad.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        LevelList list;
        // The name passed here is used only in messages; the text does not come from a file of
        // that name.
        EXPECT_FALSE(list.loadLevelTableText(c.text, "bad.json"));
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        EXPECT_TRUE(list.levelTable().empty());
        // Building from a table that failed to load is allowed and gives an empty list.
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
    // Levels closes the gaps: the fourth entry of the file becomes the second level, named from
    // its group and level. The messages below keep the positions in the file, counted from 0 with
    // the bad entries included.
    EXPECT_EQ(list.Levels[1].LevelName, "1-1");
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_TRUE(log.contains("level table t.json: timed[1]: not an object")) << log.text();
    EXPECT_TRUE(log.contains("level table t.json: timed[2]: no trackIndex")) << log.text();
}

// Every line about a record names the file, the list and the position.
TEST(LevelFile, EveryMessageNamesTheFileAndTheRecord) {
    engine::LogCapture log;
    LevelList list;
    ASSERT_TRUE(list.loadLevelTableText(
        R"({"alertTutorial": [{"trackIndex": 0, "group": 0, "level": 0, "tutorial": true,
                               "tutorialTiles": [[0, 0]], "alert": {"header": 5}}],
            "inlineTutorial": [], "puzzle": [],
            "timed": [{"trackIndex": 12, "group": 1, "level": 0, "time": "long", "presetTiles": [[1, 0]]}]})",
        "levels-x.json"));
    // Two lines come from the alert record (a tile without a PIP count, a header that is a number)
    // and two from the timed one (a time that is text, a preset without a PIP count).
    EXPECT_EQ(log.lineCount(), 4) << log.text();
    std::istringstream lines(log.text());
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(line.rfind("level table levels-x.json: ", 0), 0u) << line;
    }
    EXPECT_TRUE(log.contains("levels-x.json: alertTutorial[0]: bad tutorialTiles entry [0,0]")) << log.text();
    EXPECT_TRUE(log.contains("levels-x.json: alertTutorial[0]: alert: bad header")) << log.text();
    EXPECT_TRUE(log.contains("levels-x.json: timed[0]: bad time")) << log.text();
    EXPECT_TRUE(log.contains("levels-x.json: timed[0]: bad presetTiles entry [1,0]")) << log.text();
    // A bad tile costs only that tile: its record stays in the table.
    EXPECT_TRUE(list.levelTable().alertTutorial.front()->tutorialTiles.empty());
}

// Puts the record under test second, behind a good one. The load then succeeds even if the record
// is refused, and its messages carry the position timed[1].
std::string tableWithTimed(const std::string& record) {
    return R"({"alertTutorial": [], "inlineTutorial": [], "puzzle": [], "timed": [)"
           R"({"trackIndex": 12, "group": 1, "level": 0}, )" +
           record + "]}";
}

// An out-of-range size drops the whole record instead of being clamped. The cell count is (2 *
// size + 1) squared, and 23170 is the first size where it no longer fits a 32-bit int: 46341 *
// 46341 = 2147488281. Negative sizes are refused here too, although LayerCells::generate accepts
// -1 and derives a size from the depth.
TEST(LevelFile, SizesBeyondTheLargestLayerAreRefusedNamingTheRecord) {
    struct Case {
        const char* size;
        bool kept;
    };
    // The board draws layers up to size 16 (33 x 33 cells).
    const Case cases[] = {
        {"0", true},        {"8", true},         {"16", true},   {"17", false},
        {"100", false},     {"23170", false},    {"30000", false}, {"1000000000", false},
        {"-1", false},      {"-30000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        engine::LogCapture log;
        LevelList list;
        ASSERT_TRUE(list.loadLevelTableText(
            tableWithTimed(std::string(R"({"trackIndex": 13, "group": 1, "level": 1, "size": )") + c.size + "}"),
            "sizes.json"));
        // The good record is always there, so 2 means the tested one was kept and 1 that it was
        // dropped.
        EXPECT_EQ(list.levelTable().timed.size(), c.kept ? 2u : 1u);
        if (c.kept) {
            EXPECT_EQ(log.lineCount(), 0) << log.text();
            EXPECT_EQ(list.levelTable().timed.back()->size, std::stoi(c.size));
        } else {
            EXPECT_TRUE(log.contains(std::string("level table sizes.json: timed[1]: size ") + c.size +
                                     " is outside 0 to 16"))
                << log.text();
        }
    }
}

// The limit is 16 in both directions on each axis, whatever the record's own size, which is left
// at its default here. PIP counts must lie in 0 to 9, so 10 and -1 are refused at a valid cell.
TEST(LevelFile, CellsOutsideTheLargestLayerAreRefused) {
    struct Case {
        const char* field;
        const char* entry;
        bool kept;
    };
    // The board's position index packs x and y into 16 bits each: (65536, 0)
    // would stand for the centre cell.
    const Case cases[] = {
        {"presetTiles", "[65536, 0, 3]", false}, {"presetTiles", "[17, 0, 3]", false},
        {"presetTiles", "[0, -17, 3]", false},   {"presetTiles", "[16, -16, 3]", true},
        {"brickTiles", "[65536, 0]", false},     {"brickTiles", "[-16, 16]", true},
        {"brickTiles", "[0, 1000000]", false},   {"negTiles", "[65536, 0]", false},
        {"negTiles", "[16, 0]", true},           {"tutorialTiles", "[0, 65536, 1]", false},
        {"presetTiles", "[0, 0, 10]", false},    {"presetTiles", "[0, 0, -1]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.entry);
        engine::LogCapture log;
        LevelList list;
        ASSERT_TRUE(list.loadLevelTableText(
            tableWithTimed(std::string(R"({"trackIndex": 13, "group": 1, "level": 1, "tutorial": true, ")") +
                           c.field + "\": [" + c.entry + "]}"),
            "cells.json"));
        // back() is the tested record even when its cell is refused, because a bad cell does not
        // drop the record.
        const LevelRecord& r = *list.levelTable().timed.back();
        // Holes are counted through holeCells, the list of cells that really stay empty, and not
        // through the raw negTiles.
        const std::size_t n = std::string(c.field) == "presetTiles"     ? r.presetTiles.size()
                              : std::string(c.field) == "brickTiles"    ? r.brickTiles.size()
                              : std::string(c.field) == "tutorialTiles" ? r.tutorialTiles.size()
                                                                        : r.holeCells().size();
        EXPECT_EQ(n, c.kept ? 1u : 0u);
        // A refused cell must leave exactly one line, and an accepted one none.
        EXPECT_EQ(log.lineCount(), c.kept ? 0 : 1) << log.text();
        if (!c.kept) {
            EXPECT_TRUE(log.contains("level table cells.json: timed[1]: ")) << log.text();
        }
    }
}

// Start-up rebuilds the list once the tutorial variant is known; whatever was
// taken from the first list must still be alive and mean the same record.
TEST(LevelListRebuild, EntriesTakenBeforeARebuildStayAliveAndKeepTheirRecord) {
    LevelList list;
    ASSERT_TRUE(list.loadLevelTable(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json"));
    list.loadLevelData(false);
    // The number changes with a rebuild, which lets a holder of level indexes notice that they are
    // out of date.
    const unsigned generation = list.levelsGeneration();
    Level* firstTimed = list.getTimedLayer(1, 0);
    Level* alertOnly = list.getTimedLayer(0, 0);  // the alert tutorial's first record
    const std::vector<Level*> group101 = list.getTimedGroup(101);
    ASSERT_NE(firstTimed, nullptr);
    ASSERT_NE(alertOnly, nullptr);
    ASSERT_EQ(group101.size(), 25u);
    // LevelIndex is the position in the current list, whereas trackIndex belongs to the record.
    // They agree here because the 12 alert tutorial entries come first.
    EXPECT_EQ(firstTimed->LevelIndex, 12);
    // One entry stays listed and the other drops out at the rebuild, so the two flags test both
    // ways a completed level has to survive.
    firstTimed->Completed = true;
    alertOnly->Completed = true;

    list.loadLevelData(true);
    EXPECT_NE(list.levelsGeneration(), generation);
    // The alert list has 12 entries and the inline list 5, so 122 levels become 122 - 12 + 5 =
    // 115.
    ASSERT_EQ(list.Levels.size(), 115u);
    // The same entry, renumbered, with its flag.
    EXPECT_EQ(list.getTimedLayer(1, 0), firstTimed);
    // Five inline entries now stand in front instead of twelve, so the index moves from 12 to 5
    // while the pointer stays the same.
    EXPECT_EQ(firstTimed->LevelIndex, 5);
    EXPECT_TRUE(firstTimed->Completed);
    EXPECT_EQ(firstTimed->LevelData->trackIndex, 12);
    // Levels must hand out the entry itself: a copy would have another address, and flags set
    // through older pointers would be lost.
    EXPECT_EQ(&list.Levels[5], firstTimed);
    // This compares pointers, so all 25 entries of the group must be the same objects as before.
    EXPECT_EQ(list.getTimedGroup(101), group101);
    // The dropped alert record's entry is still there, marked as unlisted; the
    // inline record that took its name takes its flag.
    EXPECT_EQ(alertOnly->LevelIndex, -1);
    EXPECT_EQ(alertOnly->LevelData->trackIndex, 0);
    EXPECT_EQ(list.getTimedLayer(0, 0)->LevelData->trackIndex, 7);
    EXPECT_TRUE(list.getTimedLayer(0, 0)->Completed);

    // And back: the alert entries come back as they were.
    list.loadLevelData(false);
    // The same address as at the start shows that the unlisted entry was kept and reused, with its
    // index going from -1 back to 0.
    EXPECT_EQ(list.getTimedLayer(0, 0), alertOnly);
    EXPECT_EQ(alertOnly->LevelIndex, 0);
    EXPECT_EQ(firstTimed->LevelIndex, 12);
    // Every listed entry must know its own position after the rebuild, so an index left over from
    // the shorter list would fail here.
    for (std::size_t i = 0; i < list.Levels.size(); ++i) EXPECT_EQ(list.Levels[i].LevelIndex, static_cast<int>(i));
}

TEST(CommonInit, MissingLevelFileIsAnErrorAtStartUpNotACrash) {
    engine::LogCapture log;
    const std::string path = std::string(QUIBLO_RUNTIME_DIR) + "/no-such-dir/levels.json";
    EXPECT_FALSE(Common::init(path));
    // A failed init still creates the data object with an empty list, so a lookup returns null
    // instead of going through a null Data.
    ASSERT_NE(Common::Data, nullptr);
    EXPECT_TRUE(Common::Data->Levels.empty());
    EXPECT_EQ(Common::Data->getTimedLayer(1, 0), nullptr);
    EXPECT_TRUE(log.contains(path));
}

TEST(CommonInit, BuildsTheListFromTheFile) {
    const std::string path = std::string(QUIBLO_RUNTIME_DIR) + "/levels-test-minimal.json";
    {
        // The inner block closes the stream, which writes the text out to disk before init opens
        // the same path.
        std::ofstream out(path);
        out << kMinimal;
    }
    ASSERT_TRUE(Common::init(path));
    ASSERT_EQ(Common::Data->Levels.size(), 1u);
    EXPECT_EQ(Common::Data->getTimedLayer(1, 0)->LevelData->trackIndex, 12);
    std::remove(path.c_str());

    // A second init replaces the list from the first: 122 levels, with nothing left of the minimal
    // file's single record.
    ASSERT_TRUE(Common::init(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json"));
    EXPECT_EQ(Common::Data->Levels.size(), 122u);
    // init builds the list with the alert tutorial; asking for the inline one afterwards rebuilds
    // it from the table already loaded.
    Common::Data->loadLevelData(true);
    EXPECT_EQ(Common::Data->Levels.size(), 115u);
}

}  // namespace
}  // namespace quiblo
