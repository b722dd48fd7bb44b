// The neighbour templates: sizes, shapes and the join test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "game/objects/TileTemplates.h"

namespace quiblo {
namespace {

// Pins the neighbour templates from three sides: the cells a template covers, the stored order of
// some templates, and whether a neighbour at a given offset can join a tile of a given value.
// Offsets are (dx, dy) from the tile itself, which sits at (0,0) in the middle of a 3x3 block.
TEST(TileTemplates, EveryTemplateCoversItsValueInDistinctCellsOfTheBlock) {
    // Indexed by value, so 0 and 1 have no templates and 3 has six.
    const std::size_t counts[] = {0, 0, 4, 6, 4, 1, 4, 2, 4, 1};
    for (int v = 0; v <= 9; ++v) {
        SCOPED_TRACE(v);
        const auto& ts = TileTemplates::forValue(v);
        ASSERT_EQ(ts.size(), counts[v]);
        for (const auto& t : ts) {
            const auto cells = TileTemplates::coveredCells(t);
            std::set<std::pair<int, int>> distinct;
            for (const auto& c : cells) {
                EXPECT_LE(std::abs(c.dx), 1);
                EXPECT_LE(std::abs(c.dy), 1);
                distinct.insert({c.dx, c.dy});
            }
            // The template {1,0} for value 2 has one offset but covers two cells, because the tile
            // counts too. Comparing both the set and the list with v catches a tile that is added
            // twice when its template already lists it.
            EXPECT_EQ(distinct.size(), static_cast<std::size_t>(v));
            EXPECT_EQ(cells.size(), static_cast<std::size_t>(v));
            // 6, 7 and 8 list the tile itself; the others do not.
            const bool listsSelf = std::find(t.begin(), t.end(), TileOffset{0, 0}) != t.end();
            EXPECT_EQ(listsSelf, v >= 6 && v <= 8);
        }
    }
    EXPECT_TRUE(TileTemplates::forValue(-1).empty());
    EXPECT_TRUE(TileTemplates::forValue(10).empty());
}

TEST(TileTemplates, StoredOrderOfTheFirstTemplates) {
    EXPECT_EQ(TileTemplates::forValue(2)[0], (TileTemplates::Template{{1, 0}}));
    EXPECT_EQ(TileTemplates::forValue(2)[1], (TileTemplates::Template{{0, -1}}));
    EXPECT_EQ(TileTemplates::forValue(3)[4], (TileTemplates::Template{{1, 0}, {0, 1}}));
    // 6: the block less corner (-1,-1) and its two edge cells first.
    EXPECT_EQ(TileTemplates::forValue(6)[0], (TileTemplates::Template{{-1, 1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}));
    // 8: the block less (1,0) first.
    const auto& t8 = TileTemplates::forValue(8)[0];
    EXPECT_EQ(std::find(t8.begin(), t8.end(), TileOffset{1, 0}), t8.end());
}

TEST(TileTemplates, CanJoin) {
    struct Case {
        int value;
        TileOffset offset;
        bool joins;
    };
    // Direct neighbours join from value 2 on, while corners need a larger value: (1,1) fails for 5
    // and joins for 6. The tile's own cell does not join, even for 7, whose templates list it.
    const Case cases[] = {
        {1, {1, 0}, false}, {0, {1, 0}, false}, {2, {1, 0}, true},   {2, {1, 1}, false}, {3, {-1, 0}, true},
        {3, {1, 1}, false}, {4, {0, 1}, true},  {5, {1, 1}, false},  {6, {1, 1}, true},  {6, {-1, -1}, true},
        {7, {0, -1}, true}, {7, {0, 0}, false}, {9, {-1, -1}, true}, {9, {2, 0}, false}, {3, {2, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " (" << c.offset.dx << "," << c.offset.dy << ")");
        EXPECT_EQ(TileTemplates::canJoin(c.value, c.offset), c.joins);
    }
}

}  // namespace
}  // namespace quiblo
