// The shipped level table against the game's level tables: counts, fields, figures and the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "game/data/LevelList.h"

namespace quiblo {
namespace {

// Loads the shipped levels.json through LevelList and compares it, field by field, with figures
// written out in the tests. The fixture parses the table once and most tests read its four record
// lists; the tests that look at the built Levels list make their own LevelList, since
// loadLevelData follows loadLevelTable and takes the choice of tutorial. Small helpers expand
// level ranges and single cells into full value tables and symmetric cell sets, so a drawn figure
// is given by a few cells. A change to the table's figures has to be matched here.
const std::string kTable = std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json";

// One LevelList serves every test of the suite: gtest runs the suite set-up before the first test
// and the suite tear-down after the last. That is why list_ is static and why the tests only read
// from it.
class ShippedTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        list_ = new LevelList();
        // A failed load ends the set-up here and prints the loader's own error text.
        ASSERT_TRUE(list_->loadLevelTable(kTable)) << list_->levelTableError();
    }
    static void TearDownTestSuite() {
        delete list_;
        list_ = nullptr;
    }
    // Dereferences list_, so it works only between suite set-up and tear-down. The const reference
    // keeps one test from altering what the next one reads.
    static const LevelTable& table() { return list_->levelTable(); }
    static LevelList* list_;
};
LevelList* ShippedTable::list_ = nullptr;

// "0-6:20000 7-9:40000" -> ten values.
std::vector<double> byLevel(const std::string& spec) {
    // The filler equals no figure used in the specs, so a level that a spec leaves out fails its
    // comparison instead of passing as zero.
    std::vector<double> out(10, -12345);
    std::size_t pos = 0;
    while (pos < spec.size()) {
        // Entries are split at single spaces. For "0-2:90000 3:80000" the first end is 9, the part
        // is "0-2:90000", and the next search starts at 10; the last entry has no space after it
        // and runs to the end of the string.
        std::size_t end = spec.find(' ', pos);
        if (end == std::string::npos) {
            end = spec.size();
        }
        const std::string part = spec.substr(pos, end - pos);
        const auto colon = part.find(':');
        const std::string range = part.substr(0, colon);
        const double value = std::stod(part.substr(colon + 1));
        const auto dash = range.find('-');
        const int lo = std::stoi(range.substr(0, dash));
        // A range without a dash names one level: "3:80000" gives lo = hi = 3.
        const int hi = dash == std::string::npos ? lo : std::stoi(range.substr(dash + 1));
        for (int l = lo; l <= hi; ++l) {
            // Levels must lie in 0 to 9, because the index is not checked against the ten slots.
            // Where ranges overlap, the later entry wins.
            out[static_cast<std::size_t>(l)] = value;
        }
        pos = end + 1;
    }
    return out;
}

// Turns a list into a set so that figures compare without regard to order. Duplicates vanish as
// well, so callers that care about them compare sizes separately.
std::set<LevelCell> cellSet(const std::vector<LevelCell>& cells) { return {cells.begin(), cells.end()}; }

// Reflects each cell in both axes. The set merges images that coincide: (2, 2) gives four cells,
// (2, 0) gives two and (0, 0) gives one.
std::set<LevelCell> mirrored(std::initializer_list<LevelCell> cells) {
    std::set<LevelCell> out;
    for (const auto& c : cells) {
        for (int sx : {1, -1}) {
            for (int sy : {1, -1}) {
                out.insert({sx * c.x, sy * c.y});
            }
        }
    }
    return out;
}

// (a, b) and (b, a) with every sign.
std::set<LevelCell> both(std::initializer_list<LevelCell> cells) {
    // Adds the swapped cell to each mirror image, which gives the full symmetry of the square. (1,
    // 2) becomes eight cells, while (1, 0) becomes four.
    std::set<LevelCell> out;
    for (const auto& c : cells) {
        for (const auto& m : mirrored({c})) {
            out.insert(m);
            out.insert({m.y, m.x});
        }
    }
    return out;
}

// Keys the pips by cell. Two tiles on one cell would collapse into the later one, so this compares
// figures but does not find duplicates.
std::map<LevelCell, int> presetsOf(const LevelRecord& r) {
    std::map<LevelCell, int> out;
    for (const auto& t : r.presetTiles) {
        out[{t.x, t.y}] = t.pips;
    }
    return out;
}

TEST_F(ShippedTable, ListSizesAndPositions) {
    EXPECT_EQ(table().alertTutorial.size(), 12u);
    EXPECT_EQ(table().inlineTutorial.size(), 5u);
    EXPECT_EQ(table().timed.size(), 80u);
    EXPECT_EQ(table().puzzle.size(), 30u);

    // Positions follow from the list sizes: the tutorial comes first, then 80 timed levels, then
    // groups 100 and 101. With the alert tutorial that is 12, 12 + 80 = 92 and 92 + 5 = 97, with
    // 122 entries in all; the inline one is seven shorter, so each figure drops by 7.
    struct Case {
        bool inlineTutorial;
        std::size_t entries;
        int group1, group100, group101;
    };
    for (const Case c : {Case{false, 122, 12, 92, 97}, Case{true, 115, 5, 85, 90}}) {
        SCOPED_TRACE(c.inlineTutorial ? "inline" : "alert");
        LevelList list;
        ASSERT_TRUE(list.loadLevelTable(kTable));
        // The flag picks which tutorial becomes group 0; the timed and puzzle levels are the same
        // in both lists.
        list.loadLevelData(c.inlineTutorial);
        ASSERT_EQ(list.Levels.size(), c.entries);
        EXPECT_EQ(list.Levels[static_cast<std::size_t>(c.group1)].LevelName, "1-0");
        EXPECT_EQ(list.Levels[static_cast<std::size_t>(c.group100)].LevelName, "100-0");
        EXPECT_EQ(list.Levels[static_cast<std::size_t>(c.group101)].LevelName, "101-0");
        // Compares addresses, not contents: the lookup has to return the entry inside Levels
        // itself, and 101-24 has to be the last one.
        EXPECT_EQ(list.getTimedLayer(101, 24), &list.Levels.back());
        EXPECT_EQ(list.getTimedLayer(8, 10), nullptr);
        EXPECT_EQ(list.getTimedLayer(1, 0)->LevelIndex, c.group1);
        EXPECT_TRUE(list.getTimedGroup(9).empty());
        EXPECT_EQ(list.getTimedGroup(0).size(), c.inlineTutorial ? 5u : 12u);
        // One past the end and -1 are the nearest bad indices on either side, and both must give
        // null rather than an entry.
        EXPECT_EQ(list.levelAt(static_cast<int>(c.entries)), nullptr);
        EXPECT_EQ(list.levelAt(-1), nullptr);
        // LevelIndex must equal the position in the list, and LevelName must be built from the
        // group and the level within it, so entry 12 of the alert list is "1-0".
        for (std::size_t i = 0; i < list.Levels.size(); ++i) {
            const Level& l = list.Levels[i];
            EXPECT_EQ(l.LevelIndex, static_cast<int>(i));
            EXPECT_EQ(l.LevelName, std::to_string(l.GroupIndex) + "-" + std::to_string(l.GroupLevelIndex));
            EXPECT_EQ(l.Music, l.LevelData->music);
            EXPECT_FALSE(l.Completed);
        }
        // The inline tutorial's first entry is track 7.
        EXPECT_EQ(list.Levels[0].LevelData->trackIndex, c.inlineTutorial ? 7 : 0);
    }
}

TEST_F(ShippedTable, GroupsRunInOrderWithTheirTracksColoursAndMusic) {
    struct Group {
        int group;
        std::size_t count;
        int firstTrack;
        const char* music;
    };
    // Each row holds the group, its level count, its first track and its music. Tracks run on
    // through the timed groups, so group g starts at 12 + 10 * (g - 1), which makes group 8 start
    // at 82; the puzzle groups start afresh at 1001 and 1010.
    const Group groups[] = {
        {1, 10, 12, "1C-gray-full_01"},    {2, 10, 22, "2B-blue-full_01"},     {3, 10, 32, "3-orange-full_01"},
        {4, 10, 42, "4-aqua-full_01"},     {5, 10, 52, "5-pink-full_01"},      {6, 10, 62, "6-purple-full_01"},
        {7, 10, 72, "7B-green-full_01"},   {8, 10, 82, "8B-red-full_01"},      {100, 5, 1001, "quiblo-christmas"},
        {101, 25, 1010, "quiblo-puzzle-xmas"},
    };
    // Runs parallel to groups and is indexed by gi, so a row added to one needs a row in the
    // other. Both puzzle groups share colour 100.
    const int colors[] = {0, 1, 2, 3, 4, 5, 6, 7, 100, 100};
    LevelList list;
    ASSERT_TRUE(list.loadLevelTable(kTable));
    list.loadLevelData(false);
    int gi = 0;
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        const auto levels = list.getTimedGroup(g.group);
        ASSERT_EQ(levels.size(), g.count);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const LevelRecord& r = *levels[i]->LevelData;
            EXPECT_EQ(r.level, static_cast<int>(i));
            EXPECT_EQ(r.trackIndex, g.firstTrack + static_cast<int>(i));
            EXPECT_EQ(r.color, colors[gi]);
            EXPECT_EQ(r.music, g.music);
            if (i > 0) {
                EXPECT_EQ(levels[i]->LevelIndex, levels[i - 1]->LevelIndex + 1) << "groups are consecutive";
            }
            // Timed and puzzle records differ in shape: timed ones carry no group name and no
            // moves, but have a hole list even when it is empty.
            if (g.group < 100) {
                EXPECT_TRUE(r.groupName.empty());
                EXPECT_FALSE(r.moves.has_value());
                EXPECT_TRUE(r.negTiles.has_value()) << "every timed record has a hole list";
            } else {
                EXPECT_EQ(r.groupName, g.group == 100 ? "TUT" : "XMAS");
            }
        }
        ++gi;
    }
    for (const auto& tut : {table().alertTutorial, table().inlineTutorial}) {
        for (std::size_t i = 0; i < tut.size(); ++i) {
            EXPECT_EQ(tut[i]->group, 0);
            EXPECT_EQ(tut[i]->level, static_cast<int>(i));
            // The list size tells the two tutorials apart: the five inline entries use tracks 7 to
            // 11, the twelve alert entries 0 to 11.
            EXPECT_EQ(tut[i]->trackIndex, static_cast<int>(i) + (tut.size() == 5 ? 7 : 0));
            EXPECT_EQ(tut[i]->music, "0-Tutorial");
            EXPECT_EQ(tut[i]->color, 0);
        }
    }
}

TEST_F(ShippedTable, TimedScalarsAndHoleCounts) {
    struct Group {
        // Size, time and maxTiles are range specs for byLevel, the three rates hold for the whole
        // group, and holes has one count per level.
        const char* size;
        const char* time;
        const char* maxTiles;
        double blank, rotating, refill;
        int holes[10];
    };
    const Group groups[] = {
        {"0-2:1 3-8:2 9:3", "0-6:20000 7-9:40000", "0-1:2 2-6:3 7-9:4", 0, 0, 0, {0, 0, 0, 4, 8, 5, 9, 8, 9, 17}},
        {"0-6:2 7-9:3", "0-6:40000 7-9:60000", "0-7:4 8-9:5", 0.05, 0, 0, {0, 1, 3, 4, 7, 6, 9, 16, 8, 16}},
        {"0-6:3 7-9:4", "0-6:60000 7-9:90000", "0-6:5 7-9:6", 0, 0.05, 0, {0, 7, 13, 10, 13, 22, 16, 21, 25, 32}},
        {"0-6:4 7-9:5", "0-2:90000 3:80000 4-6:90000 7-9:105000", "0-6:6 7-9:7", 0.03, 0.03, 0,
         {0, 17, 41, 39, 48, 31, 40, 43, 67, 57}},
        {"0-9:5", "0-5:105000 6-9:120000", "0-5:7 6-9:8", 0, 0, 0.05, {33, 46, 63, 53, 58, 48, 55, 66, 57, 99}},
        {"0-9:5", "0-6:120000 7-9:150000", "0-6:8 7-9:9", 0.02, 0.02, 0.05, {16, 33, 25, 27, 30, 38, 40, 53, 34, 54}},
        {"0-2:5 3-4:6 5-6:7 7-9:8", "0-6:150000 7-9:180000", "0-9:9", 0.02, 0, 0.05,
         {16, 17, 34, 73, 77, 98, 100, 104, 129, 131}},
        {"0-9:0", "0-3:180000 4:240000 5-9:180000", "0-9:9", 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (int g = 1; g <= 8; ++g) {
        const Group& spec = groups[g - 1];
        const auto sizes = byLevel(spec.size);
        const auto times = byLevel(spec.time);
        const auto maxs = byLevel(spec.maxTiles);
        for (int lv = 0; lv < 10; ++lv) {
            SCOPED_TRACE(std::to_string(g) + "-" + std::to_string(lv));
            // The timed list is flat with ten levels a group, so 8-3 sits at (8 - 1) * 10 + 3 =
            // 73. The asserts on group and level stop the test if the order shifts, before the
            // other fields are compared with the wrong row.
            const LevelRecord& r = *table().timed[static_cast<std::size_t>((g - 1) * 10 + lv)];
            ASSERT_EQ(r.group, g);
            ASSERT_EQ(r.level, lv);
            EXPECT_EQ(r.size, sizes[static_cast<std::size_t>(lv)]);
            EXPECT_EQ(r.time, times[static_cast<std::size_t>(lv)]);
            EXPECT_EQ(r.maxTiles, maxs[static_cast<std::size_t>(lv)]);
            EXPECT_EQ(r.minTiles, g == 8 ? 2 : 1);
            EXPECT_DOUBLE_EQ(r.blankRate, spec.blank);
            EXPECT_DOUBLE_EQ(r.rotatingRate, spec.rotating);
            EXPECT_DOUBLE_EQ(r.refillRate, spec.refill);
            EXPECT_FALSE(r.tutorial);
            ASSERT_TRUE(r.negTiles.has_value());
            // The raw list and the distinct cells must both match the same count, which rules out
            // repeated holes and entries that holeCells would drop.
            EXPECT_EQ(r.negTiles->size(), static_cast<std::size_t>(spec.holes[lv]));
            const auto holes = r.holeCells();
            const std::set<LevelCell> distinct(holes.begin(), holes.end());
            EXPECT_EQ(distinct.size(), static_cast<std::size_t>(spec.holes[lv])) << "holes are distinct cells";
            for (const auto& h : holes) {
                // The larger of the two distances is the ring a cell lies on, and a layer of size
                // n holds rings 0 to n. Size 2 therefore covers -2 to 2 on both axes.
                EXPECT_LE(std::max(std::abs(h.x), std::abs(h.y)), r.size) << "hole inside the square";
                // Symmetric under both mirrors.
                EXPECT_TRUE(distinct.contains({-h.x, h.y}) && distinct.contains({h.x, -h.y})) << h.x << "," << h.y;
            }
            // Size counts cells from the centre to the edge, so the side is 2 * size + 1. Level
            // 7-9 has size 8, which makes 17 * 17 = 289 cells against 131 holes.
            const int cells = (2 * r.size + 1) * (2 * r.size + 1);
            if (g < 8) {
                EXPECT_LT(spec.holes[lv], cells) << "a layer keeps some tiles";
            }
            if (g == 7) {
                // Group 7 has a brick on the centre cell from level 1 on; level 0 has none.
                const std::set<LevelCell> centreBrick = lv >= 1 ? std::set<LevelCell>{{0, 0}} : std::set<LevelCell>{};
                EXPECT_EQ(cellSet(r.brickTiles), centreBrick);
                if (lv == 4) {
                    EXPECT_EQ(r.presetTiles.size(), 4u);
                    for (const auto& t : r.presetTiles) {
                        EXPECT_EQ(t.pips, 9);
                        EXPECT_EQ(std::abs(t.x), 4);
                        EXPECT_EQ(std::abs(t.y), 4);
                    }
                } else {
                    EXPECT_TRUE(r.presetTiles.empty());
                }
            } else if (g < 8) {
                EXPECT_TRUE(r.presetTiles.empty());
                EXPECT_TRUE(r.brickTiles.empty());
            }
        }
    }
}

TEST_F(ShippedTable, TheTwoDrawnFigures) {
    const LevelRecord& l3 = *table().timed[3];
    EXPECT_EQ(cellSet(l3.holeCells()), mirrored({{2, 2}}));
    const LevelRecord& l9 = *table().timed[9];
    // Every cell of the 7 by 7 square with two odd coordinates is a hole: four cells mirrored make
    // 16, and the centre makes 17, the count given for 1-9 above.
    std::set<LevelCell> odd = mirrored({{1, 1}, {1, 3}, {3, 1}, {3, 3}});
    odd.insert({0, 0});
    EXPECT_EQ(cellSet(l9.holeCells()), odd);
}

TEST_F(ShippedTable, RedGroupFigures) {
    const std::set<LevelCell> none;
    const std::set<LevelCell> centre{{0, 0}};
    struct Figure {
        // Grouping by pips lets one symmetric cell set describe all tiles of the same value.
        std::map<int, std::set<LevelCell>> presets;  // pips -> cells
        std::set<LevelCell> bricks;
    };
    // Takes its first set by value, so joining onto a figure leaves the original as it was and
    // later levels can build on it.
    auto join = [](std::set<LevelCell> a, const std::set<LevelCell>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // Levels 4 and 5 share this figure: 1 + 8 + 4 = 13 fixed tiles and 4 + 8 + 4 = 16 bricks.
    const Figure f45{{{9, centre}, {5, both({{1, 2}})}, {4, mirrored({{4, 4}})}},
                     join(join(mirrored({{1, 1}}), both({{3, 4}})), both({{0, 4}}))};
    const auto p7 = std::map<int, std::set<LevelCell>>{{9, both({{1, 0}})}, {8, both({{2, 0}})}, {5, both({{1, 2}})}};
    const auto b7 = join(join(centre, mirrored({{1, 1}})), mirrored({{2, 2}}));
    // Levels 7 to 9 grow from one another. Level 8 adds four nines at distance 3 and eight bricks
    // to level 7, so it has eight nines and 9 + 8 = 17 bricks.
    auto p8 = p7;
    p8[9] = join(p8[9], both({{0, 3}}));
    const auto b8 = join(join(b7, mirrored({{3, 3}})), both({{0, 4}}));
    auto p9 = p8;
    p9[9] = join(p9[9], centre);
    auto b9 = b8;
    // Level 9 puts a nine on the centre, so the brick inherited from level 8 must go; otherwise
    // the expected figure would hold two things on one cell.
    b9.erase({0, 0});
    const Figure figures[] = {
        {{{9, centre}}, none},
        {{{9, centre}}, mirrored({{1, 1}})},
        {{{9, centre}}, join(mirrored({{1, 1}}), mirrored({{2, 2}}))},
        {{{9, centre}, {5, mirrored({{3, 3}})}}, join(mirrored({{1, 1}}), both({{2, 3}}))},
        f45,
        f45,
        {{{9, centre}, {5, both({{1, 0}})}}, join(join(mirrored({{1, 1}}), both({{3, 2}})), mirrored({{3, 3}}))},
        {p7, b7},
        {p8, b8},
        {p9, b9},
    };
    for (int lv = 0; lv < 10; ++lv) {
        SCOPED_TRACE(lv);
        const LevelRecord& r = *table().timed[static_cast<std::size_t>(70 + lv)];
        std::map<int, std::set<LevelCell>> presets;
        for (const auto& t : r.presetTiles) {
            // Catches a repeated cell among tiles of equal pips. A cell listed under two pip
            // values shows up in the comparison with the figure instead.
            EXPECT_TRUE(presets[t.pips].insert({t.x, t.y}).second) << "one tile per cell";
        }
        EXPECT_EQ(presets, figures[lv].presets);
        EXPECT_EQ(cellSet(r.brickTiles), figures[lv].bricks);
        // The set comparison hides repeated bricks, so the raw list length is checked too.
        EXPECT_EQ(r.brickTiles.size(), figures[lv].bricks.size());
        EXPECT_TRUE(r.negTiles.has_value() && r.negTiles->empty());
    }
}

TEST_F(ShippedTable, PuzzleGroupCounts) {
    // One row per level of group 101, in level order. Fixed, blank, rotating, holes and bricks are
    // counts, with blank and rotating counted among the fixed tiles.
    struct Row {
        int size, moves, maxTiles, minTiles, fixed, blank, rotating;
        int holes;  // -1: no list
        int bricks;
    };
    const Row rows[] = {
        {1, 7, 1, 1, 2, 0, 0, 0, 0},     {1, 7, 2, 1, 1, 0, 0, 0, 0},     {1, 5, 3, 1, 5, 0, 0, 0, 0},
        {1, 4, 4, 1, 4, 0, 0, 0, 0},     {1, 3, 4, 1, 3, 0, 0, 0, 0},     {1, 4, 4, 1, 4, 0, 0, 1, 0},
        {2, 4, 5, 1, 6, 0, 0, 12, 1},    {2, 9, 6, 1, 13, 0, 0, 4, 0},    {2, 6, 7, 1, 6, 0, 0, -1, 1},
        {2, 11, 7, 1, 19, 8, 0, 0, 0},   {3, 9, 8, 1, 10, 0, 0, 12, 0},   {3, 9, 8, 1, 9, 0, 0, 16, 0},
        {2, 9, 1, 1, 9, 0, 0, -1, 0},    {3, 13, 1, 1, 27, 0, 0, 20, 0},  {3, 13, 6, 1, 45, 0, 0, -1, 4},
        {3, 13, 1, 1, 49, 0, 0, -1, 0},  {3, 9, 9, 1, 9, 0, 8, 8, 0},     {3, 11, 9, 1, 21, 0, 5, 20, 0},
        {3, 17, 1, 1, 48, 0, 0, 1, 0},   {3, 14, 5, 5, 9, 0, 0, -1, 0},   {2, 12, 9, 1, 25, 0, 0, -1, 0},
        {3, 18, 3, 2, 41, 24, 0, 4, 4},  {3, 9, 6, 6, 1, 0, 0, -1, 0},    {3, 7, 9, 1, 7, 0, 0, 20, 0},
        {3, 9, 6, 1, 11, 1, 1, 3, 0},
    };
    for (int lv = 0; lv < 25; ++lv) {
        SCOPED_TRACE("101-" + std::to_string(lv));
        const Row& row = rows[lv];
        // The first five puzzle records are group 100, so 101-0 is at index 5 and 101-24 at index
        // 29.
        const LevelRecord& r = *table().puzzle[static_cast<std::size_t>(5 + lv)];
        ASSERT_EQ(r.group, 101);
        ASSERT_EQ(r.level, lv);
        EXPECT_EQ(r.trackIndex, 1010 + lv);
        EXPECT_EQ(r.size, row.size);
        EXPECT_EQ(r.time, -1);
        // Moves is optional, and an empty optional never equals a number, so this also checks that
        // it is present.
        EXPECT_EQ(r.moves, row.moves);
        EXPECT_EQ(r.maxTiles, row.maxTiles);
        EXPECT_EQ(r.minTiles, row.minTiles);
        EXPECT_FALSE(r.tutorial);
        EXPECT_EQ(static_cast<int>(r.presetTiles.size()), row.fixed);
        int blank = 0;
        int rotating = 0;
        std::set<LevelCell> fixedCells;
        for (const auto& t : r.presetTiles) {
            // The comparison adds 1 for a tile with zero pips and 0 for the others.
            blank += t.pips == 0;
            rotating += t.rotating;
            EXPECT_TRUE(fixedCells.insert({t.x, t.y}).second) << "one fixed tile per cell";
            EXPECT_GE(t.pips, 0);
            EXPECT_LE(t.pips, 9);
        }
        EXPECT_EQ(blank, row.blank);
        EXPECT_EQ(rotating, row.rotating);
        // A missing list and an empty one are different states of the record: -1 expects no list
        // at all, 0 expects a list without holes.
        if (row.holes < 0) {
            EXPECT_FALSE(r.negTiles.has_value());
        } else {
            ASSERT_TRUE(r.negTiles.has_value());
            const auto holes = r.holeCells();
            EXPECT_EQ(static_cast<int>(holes.size()), row.holes);
            // holeCells leaves out entries of three numbers. Only 101-17 has them: 24 raw entries
            // less 4 leave the 20 holes of its row.
            EXPECT_EQ(r.negTiles->size() - holes.size(), lv == 17 ? 4u : 0u) << "ignored three-number entries";
            const std::set<LevelCell> distinct(holes.begin(), holes.end());
            EXPECT_EQ(distinct.size(), holes.size());
            for (const auto& h : holes) {
                EXPECT_LE(std::max(std::abs(h.x), std::abs(h.y)), r.size);
                // Puzzle holes need only match under a half turn, a looser rule than the two
                // mirrors asked of the timed layers.
                EXPECT_TRUE(distinct.contains({-h.x, -h.y})) << "holes symmetric: " << h.x << "," << h.y;
            }
        }
        EXPECT_EQ(static_cast<int>(r.brickTiles.size()), row.bricks);
        for (const auto& b : r.brickTiles) {
            EXPECT_FALSE(fixedCells.contains(b)) << "a brick and a tile on one cell";
        }
    }
}

TEST_F(ShippedTable, ThePuzzleLevelsDrawnOut) {
    const LevelRecord& l0 = *table().puzzle[5];
    EXPECT_EQ(presetsOf(l0), (std::map<LevelCell, int>{{{1, -1}, 2}, {{-1, 1}, 2}}));

    const LevelRecord& l16 = *table().puzzle[21];
    // Level 101-16 has a nine in the centre and eight rotating ones, four on the diagonals and
    // four on the axes, which gives the nine fixed tiles of its row.
    std::map<LevelCell, int> p16{{{0, 0}, 9}};
    std::set<LevelCell> rotating16 = mirrored({{2, 2}});
    for (const auto& c : both({{2, 0}})) {
        rotating16.insert(c);
    }
    for (const auto& c : rotating16) {
        p16[c] = 1;
    }
    EXPECT_EQ(presetsOf(l16), p16);
    for (const auto& t : l16.presetTiles) {
        EXPECT_EQ(t.rotating, t.x != 0 || t.y != 0);
    }
    // The cells at distance 2 on the axes are both holes and fixed tiles. That overlap belongs to
    // the level, and the layer tests rely on it.
    std::set<LevelCell> holes16 = both({{3, 0}, {2, 0}});
    EXPECT_EQ(cellSet(l16.holeCells()), holes16);

    const LevelRecord& l22 = *table().puzzle[27];
    EXPECT_EQ(presetsOf(l22), (std::map<LevelCell, int>{{{0, 0}, 1}}));
    EXPECT_EQ(l22.minTiles, 6);
    EXPECT_EQ(l22.maxTiles, 6);
}

TEST_F(ShippedTable, AlertTutorial) {
    const char* headers[] = {"TUTORIAL",
                             "TUTORIAL: THE BASICS #1",
                             "TUTORIAL: THE BASICS #2",
                             "TUTORIAL: THE BASICS #3",
                             "TUTORIAL: THE BASICS #4",
                             "TUTORIAL: BOOSTS #1",
                             "TUTORIAL: BOOSTS #2",
                             "TUTORIAL: THE TIMER",
                             "TUTORIAL: GAMEBOARD",
                             "TUTORIAL: PIPS",
                             "ONE LAST THING: PIPS",
                             "HERE WE GO"};
    // Tiles per tutorial step. The steps with none, 0, 10 and 11, are the same ones that set
    // skipLayer below.
    const std::size_t tileCounts[] = {0, 1, 2, 3, 4, 1, 2, 9, 9, 3, 0, 0};
    for (int lv = 0; lv < 12; ++lv) {
        SCOPED_TRACE(lv);
        const LevelRecord& r = *table().alertTutorial[static_cast<std::size_t>(lv)];
        EXPECT_TRUE(r.tutorial);
        EXPECT_EQ(r.maxTiles, 1);
        EXPECT_TRUE(r.negTiles.has_value() && r.negTiles->empty());
        EXPECT_EQ(r.size, lv <= 1 ? 0 : 1);
        EXPECT_EQ(r.time, lv == 7 ? 20000 : -1);
        EXPECT_EQ(r.tutorialTiles.size(), tileCounts[lv]);
        // An assert rather than an expect, because the checks that follow dereference the alert.
        ASSERT_TRUE(r.alert.has_value());
        EXPECT_EQ(r.alert->type, "tutorial");
        EXPECT_EQ(r.alert->header, headers[lv]);
        EXPECT_EQ(r.alert->skipLayer, lv == 0 || lv == 10 || lv == 11);
        EXPECT_EQ(r.alert->allowSkipAll, lv == 0);
        EXPECT_TRUE(r.helpers.empty());
    }
    const auto& t = table().alertTutorial;
    EXPECT_EQ(t[0]->alert->message,
              "Welcome to the Quiblo!\n\nJust bear with us while we run through everything you'll need to know.");
    EXPECT_EQ(t[2]->alert->message,
              "Each tile has a number of dots, called PIPS. The number of PIPS indicates the total number of tiles "
              "needed to clear a group.\n\n(Tap the tile with 2 PIPS first.  Then, the 3-PIP tile to clear the "
              "group.)");
    EXPECT_EQ(t[5]->alert->message,
              "BOOSTS are your friends! Use the lower boost to add more tiles.\n\n(Tap the ADD MORE TILES boost.) ");
    EXPECT_EQ(t[6]->alert->message,
              "Use the middle boost to collect separated tiles together.\n\n(Tap the COLLAPSE boost.) ");
    EXPECT_EQ(t[9]->alert->message,
              "As you clear each tile, it's PIPs are added to your score.  For a BONUS MULTIPLIER, clear a tile "
              "group of all the same type.\n\n1-PIP + 2-PIP = 3 PIPS Scored\n(No Bonus)\n\n2-PIP + 2-PIP = 4 "
              "PIPS\nx2 PIP Bonus = 8 PIPS Scored!!");
    EXPECT_EQ(t[11]->alert->message,
              "Now you have everything you need to be a super awesome quiblo player!\n\nGood luck!\n\n(Tap OK to "
              "start!)");
    // Looks at the last tile, so the order of the list matters here and not just its content.
    EXPECT_EQ(t[4]->tutorialTiles.back(), (LevelTile{0, 2, 1, false}));
    EXPECT_EQ(t[5]->addtiles, 99);
    EXPECT_EQ(t[5]->powerupReminder, "addtiles");
    EXPECT_EQ(t[6]->collapse, 1);
    EXPECT_EQ(t[6]->powerupReminder, "collapse");
    EXPECT_EQ(t[7]->timerValue, 0.8);
    EXPECT_EQ(t[7]->addtime, 1);
    EXPECT_EQ(t[7]->powerupReminder, "addtime");
    std::set<LevelCell> wide;
    for (const auto& tile : t[8]->tutorialTiles) {
        EXPECT_EQ(tile.pips, 1);
        wide.insert({tile.x, tile.y});
    }
    // Nine cells spaced three apart. They reach beyond the record's size of 1, so tutorial tiles
    // are not bound to the square.
    std::set<LevelCell> expected;
    for (int x : {-3, 0, 3}) {
        for (int y : {-3, 0, 3}) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(wide, expected);
}

TEST_F(ShippedTable, HintTutorials) {
    for (bool puzzle : {false, true}) {
        SCOPED_TRACE(puzzle ? "puzzle" : "inline");
        // Both branches yield a new vector of record pointers, which the const reference keeps
        // alive for the loop body. The first five puzzle records are group 100.
        const auto& set = puzzle ? std::vector<LevelRecordPtr>(table().puzzle.begin(), table().puzzle.begin() + 5)
                                 : table().inlineTutorial;
        ASSERT_EQ(set.size(), 5u);
        for (int lv = 0; lv < 5; ++lv) {
            SCOPED_TRACE(lv);
            const LevelRecord& r = *set[static_cast<std::size_t>(lv)];
            EXPECT_EQ(r.group, puzzle ? 100 : 0);
            EXPECT_EQ(r.trackIndex, (puzzle ? 1001 : 7) + lv);
            EXPECT_EQ(r.size, 1);
            EXPECT_TRUE(r.tutorial);
            EXPECT_FALSE(r.alert.has_value());
            EXPECT_EQ(r.color, puzzle ? 100 : 0);
            EXPECT_EQ(r.music, puzzle ? "quiblo-christmas" : "0-Tutorial");
            EXPECT_EQ(r.time, !puzzle && lv == 4 ? 20000 : -1);
            if (puzzle) {
                // In the puzzle set -1 is present but means no counter, as hasMoveCounter shows;
                // only the last level counts moves. Inline records have no moves value at all, and
                // their last level has a time instead.
                EXPECT_EQ(r.moves, lv == 4 ? 1 : -1);
                EXPECT_EQ(r.hasMoveCounter(), lv == 4);
            } else {
                EXPECT_FALSE(r.moves.has_value());
            }
            EXPECT_EQ(r.timerValue.has_value(), lv == 4);
            EXPECT_EQ(r.addtime, lv == 4 ? 1 : 0);
            EXPECT_EQ(r.powerupReminder, lv == 4 ? "addtime" : "");
        }
        const LevelRecord& l1 = *set[1];
        // Sizes are asserted before indexing, so a shorter helper list ends the test instead of
        // reading past its end.
        ASSERT_EQ(l1.helpers.size(), 1u);
        EXPECT_EQ(l1.helpers[0].type, "touch");
        ASSERT_EQ(l1.helpers[0].data.size(), 3u);
        EXPECT_EQ(l1.helpers[0].data[1].x, -1);
        EXPECT_EQ(l1.helpers[0].data[2].kind, LevelHelperStep::Kind::Pause);
        EXPECT_EQ(l1.helpers[0].data[2].delay, 1);
        EXPECT_TRUE(l1.helpers[0].data[2].hide);

        const LevelRecord& l3 = *set[3];
        ASSERT_EQ(l3.helpers.size(), 2u);
        EXPECT_EQ(l3.helpers[0].type, "invalidtouch");
        ASSERT_EQ(l3.helpers[0].data.size(), 5u);
        EXPECT_EQ(l3.helpers[0].data[3].ok, true);
        EXPECT_EQ(l3.helpers[0].data[4].ok, false);
        EXPECT_EQ(l3.helpers[1].data.size(), 7u);
        // The last two levels must list the same tiles in the same order; they differ in their
        // helpers and limits.
        EXPECT_EQ(l3.tutorialTiles, set[4]->tutorialTiles);

        const LevelRecord& l4 = *set[4];
        ASSERT_EQ(l4.helpers.size(), 2u);
        EXPECT_EQ(l4.helpers[1].type, "point");
        ASSERT_EQ(l4.helpers[1].data.size(), 1u);
        EXPECT_EQ(l4.helpers[1].data[0].kind, LevelHelperStep::Kind::Target);
        EXPECT_EQ(l4.helpers[1].data[0].target, "timer");
    }
}

}  // namespace
}  // namespace quiblo
