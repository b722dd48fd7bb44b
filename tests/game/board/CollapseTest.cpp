// Collapse: the two passes toward the centre, exactly as designed, and what it ends.
#include <algorithm>

#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;

using CollapseTest = BoardTest;

using Cells = std::vector<std::pair<int, int>>;

// A size 0 layer would fill the cell (0, 0) by itself, so negTiles makes that cell a hole and the
// layer holds just the cells listed.
LevelRecord layerOf(const Cells& tiles, const Cells& bricks = {}) {
    LevelRecord r;
    r.size = 0;
    r.negTiles = std::vector<std::vector<int>>{{0, 0}};
    for (auto [x, y] : tiles) r.presetTiles.push_back({x, y, 1, false});
    for (auto [x, y] : bricks) r.brickTiles.push_back({x, y});
    return r;
}

// The result is sorted by x, then y, so the order in which the layer stores its tiles does not
// matter. An expected list must be in that same order to compare equal.
Cells cellsOf(const LayerObject& layer, bool bricks) {
    Cells out;
    for (const auto& t : layer.tiles()) {
        if (t->isBrick() == bricks) out.push_back({t->ord().x, t->ord().y});
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(CollapseTest, Examples) {
    struct Case {
        const char* name;
        Cells before;
        Cells bricks;
        Cells after;
    };
    const std::vector<Case> cases = {
        {"lone tile on the y axis", {{0, 2}}, {}, {{0, 0}}},
        {"lone tile on the diagonal", {{2, 2}}, {}, {{0, 0}}},
        {"neighbour of the centre", {{0, 0}, {-1, 1}}, {}, {{-1, 0}, {0, 0}}},
        {"stops beside the centre", {{0, 0}, {2, 2}}, {}, {{0, 0}, {1, 0}}},
        {"three far tiles", {{3, 0}, {0, 3}, {-3, -3}}, {}, {{-1, 0}, {0, 0}, {0, 1}}},
        {"a brick holds a tile back", {{0, 0}, {2, 0}}, {{1, 0}}, {{0, 0}, {2, 0}}},
        {"centre tile never moves", {{0, 0}}, {}, {{0, 0}}},
    };
    for (const auto& c : cases) {
        makeBoard({layerOf(c.before, c.bricks)});
        board->collapse();
        EXPECT_EQ(cellsOf(*board->getTopLayer(), false), c.after) << c.name;
        // The case is const and its bricks may be listed in any order, so a copy is sorted to
        // match cellsOf().
        Cells bricks = c.bricks;
        std::sort(bricks.begin(), bricks.end());
        EXPECT_EQ(cellsOf(*board->getTopLayer(), true), bricks) << c.name;
        // The position index follows the new cells.
        for (auto [x, y] : c.after) EXPECT_NE(board->getTileAt(x, y, 0), nullptr) << c.name;
    }
}

// Size 1 fills all nine cells from (-1, -1) to (1, 1), which leaves no free cell nearer the
// centre.
TEST_F(CollapseTest, FullLayerMovesNothing) {
    makeBoard({testing::sizedLayer(1)});
    Cells before = cellsOf(*board->getTopLayer(), false);
    board->collapse();
    EXPECT_EQ(cellsOf(*board->getTopLayer(), false), before);
}

TEST_F(CollapseTest, EmptyTopLayerIsHarmless) {
    makeBoard({layerOf({})});
    board->collapse();
    EXPECT_EQ(board->getTopLayer()->tileCount(), 0);
}

TEST_F(CollapseTest, EndsAPendingSelectionAndRedrawsInPlace) {
    // The 3 at (0, 0) has neighbours at (-1, 0) and (0, 1), so one tap leaves it selected and
    // waiting for members. The 1 at (2, 0) has a gap beside it and is the tile that collapse()
    // moves to (1, 0).
    makeBoard({testing::layerFromText({". . . . .", ". 1 3 . 1", ". . 1 . ."}), testing::sizedLayer(1)});
    tap(0, 0);
    ASSERT_NE(board->selectedTile(), nullptr);
    board->collapse();
    EXPECT_EQ(board->selectedTile(), nullptr);
    EXPECT_TRUE(board->highlightedTiles().empty());
    TileObject& moved = tileAt(1, 0);
    EXPECT_NEAR(moved.x(), -67.1625, 1e-4);
    EXPECT_NEAR(moved.y(), 33.58125, 1e-4);
    for (const auto& t : board->getTopLayer()->tiles()) EXPECT_TRUE(t->available());
    // This is the centre of the 960 x 640 stage, where makeBoard() put the board; collapsing moves
    // tiles within it, not the board itself.
    EXPECT_FLOAT_EQ(board->x(), 480);
    EXPECT_FLOAT_EQ(board->y(), 320);
}

}  // namespace
}  // namespace quiblo
