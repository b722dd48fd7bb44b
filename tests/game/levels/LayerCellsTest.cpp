// Layer generation as data: the spiral, holes, fixed tiles, random draws and added tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/random/ScriptedRandom.h"
#include "engine/random/SeededRandom.h"
#include "game/objects/LayerCells.h"

namespace quiblo {
namespace {

// Runs the layer functions on small records and compares the returned tiles with cells, values and
// counts worked out by hand. cellsOf strips each tile to its position, so creation order can be
// compared directly with LayerCells::spiral. Seeded random sources serve where the expected cells
// do not hang on the draws. Scripted ones serve where the number and order of draws are the
// result, so one extra draw in generate makes those tests fail.
std::vector<LevelCell> cellsOf(const std::vector<LayerCell>& tiles) {
    std::vector<LevelCell> out;
    for (const auto& t : tiles) {
        out.push_back({t.x, t.y});
    }
    return out;
}

TEST(LayerSpiral, RingsInOrder) {
    const std::vector<LevelCell> expected = {{0, 0},  {1, 0},  {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
                                             {0, 1},  {1, 1},  {2, 1},  {2, 0},  {2, -1},  {2, -2}, {1, -2}};
    // Size 1 takes 1 + 8 = 9 cells, so the last five of these 14 show how ring 2 begins: at (2,
    // 1), then towards negative y.
    EXPECT_EQ(LayerCells::spiral(14), expected);
    // Ring 2 ends at (2, 2); ring 3 starts at (3, 2).
    EXPECT_EQ(LayerCells::spiralCell(24), (LevelCell{2, 2}));
    // Steps count from 0: the 25 cells of size 2 are steps 0 to 24, which makes 25 the first step
    // outside them.
    EXPECT_EQ(LayerCells::spiralCell(25), (LevelCell{3, 2}));
    // The first (2s + 1)^2 steps cover exactly the square of size s, each cell once.
    for (int s = 0; s <= 16; ++s) {
        std::set<LevelCell> seen;
        for (const auto& c : LayerCells::spiral((2 * s + 1) * (2 * s + 1))) {
            EXPECT_LE(std::max(std::abs(c.x), std::abs(c.y)), s);
            seen.insert(c);
        }
        // The set drops duplicates, so a full count together with the bound above proves that no
        // cell is missed or repeated. At s = 16 that is 33 * 33 = 1089 cells.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>((2 * s + 1) * (2 * s + 1)));
    }
}

TEST(LayerGeneration, SizeOneFillsNineCellsInSpiralOrder) {
    LevelRecord r;
    r.size = 1;
    engine::SeededRandom random(7);
    const auto tiles = LayerCells::generate(r, 0, random);
    EXPECT_EQ(cellsOf(tiles), LayerCells::spiral(9));
    for (const auto& t : tiles) {
        EXPECT_EQ(t.value, 1);  // maxTiles absent: only 1-PIP tiles
    }
}

TEST(LayerGeneration, HolesBricksAndPresets) {
    struct Case {
        const char* name;
        LevelRecord record;
        std::size_t tiles;
        std::vector<LevelCell> empty;  // cells that hold no tile
        std::vector<LevelCell> present;
    };
    // 5 x 5 = 25 cells less four holes leaves 21 tiles.
    LevelRecord corners;
    corners.size = 2;
    corners.negTiles = std::vector<std::vector<int>>{{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    LevelRecord centrePreset;
    centrePreset.size = 0;
    centrePreset.presetTiles = {{0, 0, 9, false}};
    // Only a hole entry of exactly two numbers empties its cell; this one has three, so all 25
    // cells are filled.
    LevelRecord tripleHole;
    tripleHole.size = 2;
    tripleHole.negTiles = std::vector<std::vector<int>>{{2, -2, 1}};
    // A brick is placed even where a hole is listed, so the layer keeps its nine tiles.
    LevelRecord brickOnHole;
    brickOnHole.size = 1;
    brickOnHole.negTiles = std::vector<std::vector<int>>{{1, 1}};
    brickOnHole.brickTiles = {{1, 1}};
    // A tutorial record gets no random filling: without tiles of its own it stays empty even at
    // size 1.
    LevelRecord tutorialEmpty;
    tutorialEmpty.size = 1;
    tutorialEmpty.tutorial = true;
    // Size 0 has one cell, and the brick takes it. The preset at (3, 3) is still created, because
    // fixed tiles are not limited to the square.
    LevelRecord outside;
    outside.size = 0;
    outside.presetTiles = {{3, 3, 5, false}};
    outside.brickTiles = {{0, 0}};
    const Case cases[] = {
        {"four corner holes", corners, 21, {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}}, {{2, -1}}},
        {"preset takes the only cell", centrePreset, 1, {}, {{0, 0}}},
        {"three-number hole ignored", tripleHole, 25, {}, {{2, -2}}},
        {"brick on a hole", brickOnHole, 9, {}, {{1, 1}}},
        {"tutorial without tiles", tutorialEmpty, 0, {{0, 0}}, {}},
        {"fixed tiles outside the square", outside, 2, {}, {{3, 3}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SeededRandom random(1);
        const auto tiles = LayerCells::generate(c.record, 0, random);
        EXPECT_EQ(tiles.size(), c.tiles);
        const auto at = cellsOf(tiles);
        const std::set<LevelCell> cells(at.begin(), at.end());
        // A set smaller than the list would mean that a random tile was laid over a fixed one.
        EXPECT_EQ(cells.size(), at.size()) << "two tiles on one cell";
        for (const auto& e : c.empty) {
            EXPECT_FALSE(cells.contains(e)) << e.x << "," << e.y;
        }
        for (const auto& p : c.present) {
            EXPECT_TRUE(cells.contains(p)) << p.x << "," << p.y;
        }
    }
}

TEST(LayerGeneration, CreationOrderAndKinds) {
    LevelRecord r;
    r.size = 1;
    r.brickTiles = {{0, 0}};
    r.presetTiles = {{1, 0, 3, true}, {5, 5, 0, false}};
    engine::SeededRandom random(3);
    const auto tiles = LayerCells::generate(r, 0, random);
    // The preset at (5, 5) lies outside the 3 x 3 square and so uses up none of its nine cells: 9
    // - 2 = 7 random tiles.
    ASSERT_EQ(tiles.size(), 10u);  // brick, two presets, seven random (centre and (1,0) taken)
    EXPECT_EQ(tiles[0], (LayerCell{0, 0, 0, true, false, false}));
    EXPECT_EQ(tiles[1], (LayerCell{1, 0, 3, false, true, false}));
    EXPECT_EQ(tiles[2], (LayerCell{5, 5, 0, false, false, false}));
    // Random tiles follow the spiral past taken cells: (0, 0) and (1, 0) are occupied, so the
    // first free one is (1, -1).
    EXPECT_EQ((LevelCell{tiles[3].x, tiles[3].y}), (LevelCell{1, -1}));
}

TEST(LayerGeneration, NegativeSizeUsesDepthPlusOne) {
    LevelRecord r;
    r.size = -1;
    engine::SeededRandom random(3);
    // Depth 1 gives size 2, hence 5 x 5 = 25 tiles.
    EXPECT_EQ(LayerCells::generate(r, 1, random).size(), 25u);
}

TEST(LayerGeneration, PipBoundsAreClamped) {
    struct Case {
        int maxTiles, minTiles, maxTile, minTile;
    };
    // Each bound is brought into 1 to 9 separately, with no reordering: -3 and 15 become a maximum
    // of 1 and a minimum of 9.
    const Case cases[] = {{12, 1, 9, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {6, 6, 6, 6}, {-3, 15, 1, 9}};
    for (const auto& c : cases) {
        LevelRecord r;
        r.maxTiles = c.maxTiles;
        r.minTiles = c.minTiles;
        const auto p = LayerCells::paramsOf(r);
        EXPECT_EQ(p.maxTile, c.maxTile);
        EXPECT_EQ(p.minTile, c.minTile);
    }
    // Size 8 gives 17 * 17 = 289 draws, enough with this seed to meet every value. A 10 or higher
    // in the set would mean generate had used the raw maxTiles of 12.
    LevelRecord r;
    r.size = 8;
    r.maxTiles = 12;
    engine::SeededRandom random(11);
    std::set<int> seen;
    for (const auto& t : LayerCells::generate(r, 0, random)) {
        seen.insert(t.value);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(LayerGeneration, RandomNumbersDrawnExactlyAsNeeded) {
    // No blank or rotating rate: one number per random tile.
    {
        LevelRecord r;
        r.size = 1;
        r.maxTiles = 4;
        // With values 1 to 4 a draw u gives 1 + floor(4u): 0.25 gives 2, and 0.99 gives 4.
        engine::ScriptedRandom random({0.0, 0.25, 0.5, 0.75, 0.99, 0.3, 0.6, 0.1, 0.9});
        const auto tiles = LayerCells::generate(r, 0, random);
        EXPECT_TRUE(random.exhausted());
        EXPECT_EQ(random.overConsumed(), 0u);
        const int expected[] = {1, 2, 3, 4, 4, 2, 3, 1, 4};
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(tiles[static_cast<std::size_t>(i)].value, expected[i]);
        }
    }
    // Blank and rotating rates: u1 decides blank (then no u2), u3 decides rotation.
    {
        LevelRecord r;
        r.size = 0;
        r.maxTiles = 9;
        r.minTiles = 2;
        r.blankRate = 0.1;
        r.rotatingRate = 0.05;
        // 0.05 is below the blank rate 0.1, so the tile has value 0 and no number is drawn for it;
        // 0.01 is below 0.05, so it rotates.
        engine::ScriptedRandom blank({0.05, 0.01});
        auto tiles = LayerCells::generate(r, 0, blank);
        EXPECT_TRUE(blank.exhausted());
        EXPECT_EQ(blank.overConsumed(), 0u);
        EXPECT_EQ(tiles[0], (LayerCell{0, 0, 0, false, true, false}));

        // 0.5 is not below 0.1, so a value is drawn from 2 to 9: 2 + floor(0.999 * 8) = 9.
        engine::ScriptedRandom plain({0.5, 0.999, 0.05});
        tiles = LayerCells::generate(r, 0, plain);
        EXPECT_TRUE(plain.exhausted());
        EXPECT_EQ(plain.overConsumed(), 0u);
        EXPECT_EQ(tiles[0], (LayerCell{0, 0, 9, false, false, false}));  // u3 0.05 is not below 0.05
    }
    // Bricks, presets and tutorial tiles draw nothing.
    {
        LevelRecord r;
        r.tutorial = true;
        // The rate is set so that a fixed tile treated like a random one would draw a number and
        // show up in the counts below.
        r.blankRate = 0.5;
        r.presetTiles = {{0, 0, 2, false}};
        r.brickTiles = {{1, 1}};
        r.tutorialTiles = {{-1, 0, 3, false}};
        engine::ScriptedRandom random;
        EXPECT_EQ(LayerCells::generate(r, 0, random).size(), 3u);
        EXPECT_EQ(random.consumed() + random.overConsumed(), 0u);
    }
}

TEST(LayerAddTiles, CountsOfTheBoost) {
    // The pairs fit (sqrt(n) + 1) squared, rounded up: 4 gives 9, and 5 gives 10.47, so 11.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 4}, {2, 6}, {4, 9}, {5, 11}, {9, 16}, {16, 25}, {10, 18}};
    for (const auto& [n, added] : cases) {
        EXPECT_EQ(LayerCells::addMoreTilesCount(n), added) << n;
    }
}

TEST(LayerAddTiles, FreeCellsNearestTheCentreFirst) {
    LayerParams p;
    p.holes = {{1, 0}};
    engine::SeededRandom random(5);
    // A full size-1 layer takes its refill at (2, 1), the first cell of ring 2.
    const auto full = LayerCells::spiral(9);
    auto added = LayerCells::addTiles(LayerParams{}, full, 1, random);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ((LevelCell{added[0].x, added[0].y}), (LevelCell{2, 1}));
    EXPECT_TRUE(added[0].animate);
    // Gaps are filled before the layer grows; holes are skipped; a tile on a hole does not block.
    added = LayerCells::addTiles(p, {{0, 0}, {1, 0}, {0, -1}}, 3, random);
    // The walk passes (0, 0) as taken, (1, 0) as a hole and (0, -1) as taken, which leaves these
    // three.
    EXPECT_EQ(cellsOf(added), (std::vector<LevelCell>{{1, -1}, {-1, -1}, {-1, 0}}));
    // The walk gives up after 1000 steps.
    added = LayerCells::addTiles(LayerParams{}, {}, 5000, random);
    EXPECT_EQ(added.size(), 1000u);
    // On an empty layer without holes every step places a tile, so the last one sits at step 999.
    EXPECT_EQ((LevelCell{added.back().x, added.back().y}), LayerCells::spiralCell(999));
    EXPECT_TRUE(LayerCells::addTiles(LayerParams{}, {}, 0, random).empty());
}

}  // namespace
}  // namespace quiblo
