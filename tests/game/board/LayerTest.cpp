// Layers as the board holds them: tiles from the pool, random draws, added tiles and refills.
#include <cmath>

#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;
using testing::sizedLayer;

using LayerTest = BoardTest;

TEST_F(LayerTest, SizeOneFillsNineTilesFromThePool) {
    const std::size_t idle = TilePool::count();
    {
        LayerObject layer(sizedLayer(1), 0);
        EXPECT_EQ(layer.tileCount(), 9);
        EXPECT_EQ(TilePool::count(), idle - 9);
        EXPECT_EQ(layer.tiles().front()->ord(), (GridPoint{0, 0}));
        for (const auto& t : layer.tiles()) {
            EXPECT_EQ(t->layer(), &layer);
            EXPECT_EQ(t->value(), 1);
        }
    }
    // A dropped layer gives every tile back.
    EXPECT_EQ(TilePool::count(), idle);
}

// The second constructor argument is the depth. Depth 1 gives size 2, so x and y run from -2 to 2
// and 5 x 5 = 25 cells are filled.
TEST_F(LayerTest, NegativeSizeUsesDepthPlusOne) {
    LevelRecord r;
    r.size = -1;
    LayerObject layer(r, 1);
    EXPECT_EQ(layer.tileCount(), 25);
}

// Tile values stay within 1 to 9: a maximum of 12 becomes 9 and a minimum of 0 becomes 1. A drawn
// 0 would be a blank, which has its own rate.
TEST_F(LayerTest, BoundsAreClamped) {
    LevelRecord r = sizedLayer(1);
    r.maxTiles = 12;
    r.minTiles = 0;
    LayerObject layer(r, 0);
    EXPECT_EQ(layer.maxTile(), 9);
    EXPECT_EQ(layer.minTile(), 1);
}

// Each tile draws up to three numbers in a fixed order: u1 for blank, u2 for the value, u3 for
// rotation. u1 is drawn only with a blank rate and u3 only with a rotating rate, so changing the
// order or number of draws changes every later tile from the same random source.
TEST_F(LayerTest, RandomDrawsExactlyAsDesigned) {
    struct Case {
        const char* name;
        double blank, rotating;
        std::vector<double> randoms;  // for the nine tiles of a size-1 layer
        int blanks, rotatingTiles;
    };
    std::vector<double> nine(9, 0.5);
    std::vector<double> eighteen(18, 0.5);
    std::vector<double> twentySeven(27, 0.5);
    // blank rate 0.5: u1 0.1 makes a blank and skips u2; then u3.
    std::vector<double> mixed = {0.1, 0.9,  0.9, 0.2, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9,
                                 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9,
                                 0.9, 0.9, 0.9, 0.9, 0.9, 0.9};
    const std::vector<Case> cases = {
        {"no rates: one number per tile", 0, 0, nine, 0, 0},
        {"blank rate: two per tile", 0.2, 0, eighteen, 0, 0},
        {"both rates: three per tile", 0.2, 0.2, twentySeven, 0, 0},
        // tile 1: u1 0.1 blank, u3 0.9 no rotation; tile 2: u1 0.9, u2 0.2, u3 0.9; then 7 x (u1, u2, u3)
        {"a blank draws no value", 0.5, 0.5, mixed, 1, 0},
    };
    for (const auto& c : cases) {
        // The script must be in place before the layer is built, because the constructor makes the
        // draws.
        auto& random = scripted(c.randoms);
        LevelRecord r = sizedLayer(1);
        r.maxTiles = 9;
        r.blankRate = c.blank;
        r.rotatingRate = c.rotating;
        LayerObject layer(r, 0);
        EXPECT_EQ(random.consumed(), c.randoms.size()) << c.name;
        // Catches draws past the end of the script, so together with the line above it pins the
        // exact number of draws.
        EXPECT_EQ(random.overConsumed(), 0u) << c.name;
        int blanks = 0, rotatingTiles = 0;
        for (const auto& t : layer.tiles()) {
            blanks += t->value() == 0 ? 1 : 0;
            rotatingTiles += t->rotating() ? 1 : 0;
        }
        EXPECT_EQ(blanks, c.blanks) << c.name;
        EXPECT_EQ(rotatingTiles, c.rotatingTiles) << c.name;
    }
}

TEST_F(LayerTest, AddMoreTilesCounts) {
    struct Case {
        int tiles;
        int added;
    };
    // The added counts follow (sqrt(n) + 1) squared, rounded up. For 4 tiles that is 3 x 3 = 9;
    // for 5 tiles it is about 10.47, so 11. An empty layer still gets one tile.
    const std::vector<Case> cases = {{0, 1}, {1, 4}, {2, 6}, {4, 9}, {5, 11}, {9, 16}};
    for (const auto& c : cases) {
        LevelRecord r;
        r.size = 0;
        r.negTiles = std::vector<std::vector<int>>{{0, 0}};
        // The presets stand in row 5, away from the hole at (0, 0), so the layer starts with
        // exactly c.tiles tiles.
        for (int i = 0; i < c.tiles; ++i) r.presetTiles.push_back({i, 5, 1, false});
        LayerObject layer(r, 0);
        ASSERT_EQ(layer.tileCount(), c.tiles);
        layer.addMoreTiles();
        EXPECT_EQ(layer.tileCount() - c.tiles, c.added) << c.tiles << " tiles";
        // New tiles are appended after the existing ones, so starting at c.tiles visits just the
        // added ones.
        for (int i = c.tiles; i < layer.tileCount(); ++i) {
            EXPECT_TRUE(layer.tiles()[static_cast<std::size_t>(i)]->animateAdd());
        }
    }
}

// Ring one is full at size 1, so the refill goes on outside the layer's own size, at (2, 1).
// Asking for 0 tiles adds nothing.
TEST_F(LayerTest, RefillOfAFullSizeOneLayerStartsRingTwo) {
    LayerObject layer(sizedLayer(1), 0);
    layer.refillTiles(0);
    EXPECT_EQ(layer.tileCount(), 9);
    layer.refillTiles(1);
    ASSERT_EQ(layer.tileCount(), 10);
    EXPECT_EQ(layer.tiles().back()->ord(), (GridPoint{2, 1}));
    EXPECT_TRUE(layer.tiles().back()->animateAdd());
}

// A tutorial layer ignores its size: size 2 would otherwise fill 25 cells. Without tutorialTiles
// it stays empty.
TEST_F(LayerTest, TutorialLayerHoldsOnlyItsTiles) {
    LevelRecord r = sizedLayer(2);
    r.tutorial = true;
    {
        LayerObject empty(r, 0);
        EXPECT_EQ(empty.tileCount(), 0);
        EXPECT_TRUE(empty.isTutorial());
    }
    r.tutorialTiles = {{0, 0, 2, false}, {1, 0, 2, false}};
    LayerObject layer(r, 0);
    EXPECT_EQ(layer.tileCount(), 2);
}

TEST_F(LayerTest, ResetTilesRedrawsFreshValues) {
    LevelRecord r = sizedLayer(1);
    r.maxTiles = 9;
    LayerObject layer(r, 0);
    // Installed after the layer is built, so the nine draws counted are those of resetTiles()
    // alone. A draw of 0.99 gives the highest value allowed, here 9.
    auto& random = scripted(std::vector<double>(9, 0.99));
    layer.resetTiles();
    EXPECT_EQ(random.consumed(), 9u);
    EXPECT_EQ(layer.tileCount(), 9);
    for (const auto& t : layer.tiles()) EXPECT_EQ(t->value(), 9);
}

// Tiles are stored with bricks first, then presets, then random tiles, which is why the checks can
// use indexes 0 to 2. Of the nine cells, (1, 1) is the hole and (0, 0) is taken by a preset, which
// leaves 7; the preset at (4, 4) lies outside them and uses none.
TEST_F(LayerTest, BricksAndPresetsGoWhereTheySay) {
    LevelRecord r = sizedLayer(1);
    r.negTiles = std::vector<std::vector<int>>{{1, 1}, {2, -2, 1}};
    r.brickTiles = {{1, 1}};
    r.presetTiles = {{0, 0, 5, true}, {4, 4, 9, false}};
    LayerObject layer(r, 0);
    // The brick stands on the hole, the presets anywhere; the three-number
    // entry is no hole, so 7 of the 9 cells get random tiles.
    EXPECT_EQ(layer.tileCount(), 3 + 7);
    EXPECT_TRUE(layer.tiles()[0]->isBrick());
    EXPECT_EQ(layer.tiles()[0]->value(), 0);
    EXPECT_EQ(layer.tiles()[1]->value(), 5);
    EXPECT_TRUE(layer.tiles()[1]->rotating());
    EXPECT_EQ(layer.tiles()[2]->ord(), (GridPoint{4, 4}));
}

}  // namespace
}  // namespace quiblo
