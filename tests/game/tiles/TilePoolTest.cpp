// The tile pool: first in first out, growth by 25 when dry, nothing freed.
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;

using TilePoolTest = BoardTest;

// Exercises the static tile pool through getTile, dispose and init, and reads the result back from
// its count and created counters. The first test relies on the fixture starting with 100 waiting
// tiles, and each test hands back the tiles it took.
TEST_F(TilePoolTest, GrowsTwiceForHundredAndTwentySixTiles) {
    ASSERT_EQ(TilePool::count(), 100u);
    std::vector<std::unique_ptr<TileObject>> out;
    for (int i = 0; i < 126; ++i) out.push_back(TilePool::getTile());
    // Requests 101 and 126 each find the pool dry and add 25: 100 + 25 + 25 = 150 made, 150 - 126
    // = 24 waiting.
    EXPECT_EQ(TilePool::created(), 150u);
    EXPECT_EQ(TilePool::count(), 24u);
    for (auto& t : out) TilePool::dispose(std::move(t));
    EXPECT_EQ(TilePool::count(), 150u);
}

TEST_F(TilePoolTest, HandsOutTheLongestWaitingTile) {
    auto a = TilePool::getTile();
    TileObject* first = a.get();
    a->init(5, 5, 9);
    TilePool::dispose(std::move(a));
    // 99 tiles waited longer than the one just returned.
    for (int i = 0; i < 99; ++i) {
        auto t = TilePool::getTile();
        EXPECT_NE(t.get(), first);
        TilePool::dispose(std::move(t));
    }
    // The other 99 tiles have each gone out and rejoined behind it, so the first tile is now at
    // the front.
    auto back = TilePool::getTile();
    EXPECT_EQ(back.get(), first);
    EXPECT_EQ(back->value(), 1);  // pristine
    EXPECT_EQ(back->ord(), (GridPoint{0, 0}));
    TilePool::dispose(std::move(back));
}

TEST_F(TilePoolTest, InitTopsUpOnlyToTheGivenSize) {
    TilePool::init(100, 25);
    EXPECT_EQ(TilePool::count(), 100u);
    // Only the 20 missing tiles are added; a full step of 25 would give 125.
    TilePool::init(120, 25);
    EXPECT_EQ(TilePool::count(), 120u);
}

}  // namespace
}  // namespace quiblo
