// Layers built from the shipped table: tile counts, fixed figures, holes under fixed tiles, design rules.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/random/ScriptedRandom.h"
#include "engine/random/SeededRandom.h"
#include "game/data/LevelList.h"
#include "game/objects/LayerCells.h"

namespace quiblo {
namespace {

// Builds layers from the shipped level table with LayerCells::generate and checks the cells that
// come out. Each test gets its own LevelList, with the table loaded before the level list is
// built, and record() fetches a level's data from it. The random sources are seeded or scripted,
// so runs repeat, and the expectations rest on counts and fixed cells rather than on drawn values.
class ShippedLayers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(list.loadLevelTable(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json"));
        list.loadLevelData(false);
    }
    // The group and level must exist in the list, because the lookup result is dereferenced
    // directly.
    const LevelRecord& record(int group, int level) { return *list.getTimedLayer(group, level)->LevelData; }
    LevelList list;
};

// Flood fill from the first cell, true if it reaches all of them. Only shared edges count, so (0,
// 0) and (1, 1) alone are not connected; an empty set is.
bool edgeConnected(const std::set<LevelCell>& cells) {
    if (cells.empty()) {
        return true;
    }
    std::set<LevelCell> seen{*cells.begin()};
    std::vector<LevelCell> todo{*cells.begin()};
    while (!todo.empty()) {
        const LevelCell c = todo.back();
        todo.pop_back();
        for (const LevelCell n : {LevelCell{c.x + 1, c.y}, LevelCell{c.x - 1, c.y}, LevelCell{c.x, c.y + 1},
                                  LevelCell{c.x, c.y - 1}}) {
            // Marking a cell when it is queued, not when it is visited, keeps it from being queued
            // twice.
            if (cells.contains(n) && seen.insert(n).second) {
                todo.push_back(n);
            }
        }
    }
    return seen.size() == cells.size();
}

TEST_F(ShippedLayers, EveryLayerBuildsOneTilePerCellAndTheRightCount) {
    for (const Level& l : list.Levels) {
        SCOPED_TRACE(l.LevelName);
        const LevelRecord& r = *l.LevelData;
        // The seed follows the position in the list, so each level has its own repeatable draw.
        engine::SeededRandom random(static_cast<uint64_t>(l.LevelIndex) + 1);
        const auto tiles = LayerCells::generate(r, 0, random);
        std::set<LevelCell> cells;
        for (const auto& t : tiles) {
            EXPECT_TRUE(cells.insert({t.x, t.y}).second) << "two tiles at " << t.x << "," << t.y;
        }
        if (r.tutorial) {
            EXPECT_EQ(tiles.size(), r.tutorialTiles.size());
            continue;
        }
        // The square, less holes and the cells fixed tiles or bricks take inside it, is filled.
        const auto holes = r.holeCells();
        const std::set<LevelCell> holeSet(holes.begin(), holes.end());
        // Fixed cells on a hole or outside the square are left out, since the subtraction below
        // would otherwise count them wrongly. For 101-16 the square has 49 cells, 8 are holes and
        // 5 more are fixed, which leaves 36 random tiles and 9 + 36 = 45 in all.
        std::set<LevelCell> fixedInside;
        for (const auto& t : r.presetTiles) {
            if (std::max(std::abs(t.x), std::abs(t.y)) <= r.size && !holeSet.contains({t.x, t.y})) {
                fixedInside.insert({t.x, t.y});
            }
        }
        for (const auto& b : r.brickTiles) {
            if (std::max(std::abs(b.x), std::abs(b.y)) <= r.size && !holeSet.contains(b)) {
                fixedInside.insert(b);
            }
        }
        const std::size_t square = static_cast<std::size_t>((2 * r.size + 1) * (2 * r.size + 1));
        const std::size_t randomTiles = square - holeSet.size() - fixedInside.size();
        EXPECT_EQ(tiles.size(), r.presetTiles.size() + r.brickTiles.size() + randomTiles);
    }
}

TEST_F(ShippedLayers, TimedLayersKeepTheirTilesInOnePiece) {
    for (int g = 1; g <= 7; ++g) {
        for (int lv = 0; lv < 10; ++lv) {
            SCOPED_TRACE(std::to_string(g) + "-" + std::to_string(lv));
            engine::SeededRandom random(1);
            std::set<LevelCell> cells;
            for (const auto& t : LayerCells::generate(record(g, lv), 0, random)) {
                // Bricks are dropped, so a brick acts as a gap that the tiles must connect around.
                if (!t.isBrick) {
                    cells.insert({t.x, t.y});
                }
            }
            // The centre brick of the green group may split nothing either: bricks are not tiles.
            EXPECT_TRUE(edgeConnected(cells));
        }
    }
}

TEST_F(ShippedLayers, RedLayersDrawNoRandomNumbers) {
    for (int lv = 0; lv < 10; ++lv) {
        // The source has no script, and both counters staying at zero shows that no number was
        // asked for. Size 0 leaves one cell in the square, and a fixed tile or brick already takes
        // it.
        engine::ScriptedRandom none;
        const auto tiles = LayerCells::generate(record(8, lv), 0, none);
        EXPECT_EQ(none.consumed() + none.overConsumed(), 0u) << lv;
        EXPECT_EQ(tiles.size(), record(8, lv).presetTiles.size() + record(8, lv).brickTiles.size());
    }
}

TEST_F(ShippedLayers, PuzzleLayersDrawnOut) {
    engine::SeededRandom random(9);
    // 101-0: seven 1-PIP tiles round the two fixed 2s.
    auto tiles = LayerCells::generate(record(101, 0), 0, random);
    ASSERT_EQ(tiles.size(), 9u);
    int ones = 0;
    for (const auto& t : tiles) {
        ones += t.value == 1;
    }
    EXPECT_EQ(ones, 7);

    // 101-16: the rotating tiles on hole cells stand; no random tile lands on a hole.
    tiles = LayerCells::generate(record(101, 16), 0, random);
    // Looking up by cell needs the contains check first, because the map's index operator would
    // add an empty entry for a missing cell.
    std::map<LevelCell, LayerCell> at;
    for (const auto& t : tiles) {
        at[{t.x, t.y}] = t;
    }
    for (const LevelCell c : {LevelCell{2, 0}, LevelCell{-2, 0}, LevelCell{0, 2}, LevelCell{0, -2}}) {
        ASSERT_TRUE(at.contains(c));
        EXPECT_TRUE(at[c].rotating);
        EXPECT_EQ(at[c].value, 1);
    }
    for (const LevelCell c : {LevelCell{3, 0}, LevelCell{-3, 0}, LevelCell{0, 3}, LevelCell{0, -3}}) {
        EXPECT_FALSE(at.contains(c));
    }
    // 49 cells less 8 holes, plus the 4 rotating tiles that stand on holes.
    EXPECT_EQ(tiles.size(), 45u);

    // 101-22: the 1-PIP centre among 48 six-PIP tiles.
    tiles = LayerCells::generate(record(101, 22), 0, random);
    ASSERT_EQ(tiles.size(), 49u);
    // The fixed tile comes first in the result, so the random ones start at index 1. Their limits
    // are both 6, which makes the value certain for any seed.
    EXPECT_EQ(tiles[0], (LayerCell{0, 0, 1, false, false, false}));
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].value, 6);
    }

    // 101-17: three-number hole entries make no hole.
    tiles = LayerCells::generate(record(101, 17), 0, random);
    std::set<LevelCell> cells;
    for (const auto& t : tiles) {
        cells.insert({t.x, t.y});
    }
    // Walks the raw list, because holeCells has already dropped the three-number entries; each of
    // their cells must carry a tile.
    for (const auto& h : *record(101, 17).negTiles) {
        if (h.size() == 3) {
            EXPECT_TRUE(cells.contains({h[0], h[1]})) << h[0] << "," << h[1];
        }
    }
}

}  // namespace
}  // namespace quiblo
