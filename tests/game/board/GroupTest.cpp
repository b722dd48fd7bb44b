// Loading a group: the whole group or a window of it, the queue behind it, and what a new group replaces.
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;

// A level file with a one-record tutorial, timed group 1 (10 levels of size 0)
// and puzzle groups 100 (5) and 101 (25).
std::string levelFile() {
    // Builds one level record as JSON. Size 0 gives each level a single tile, which
    // clearTopLayer() relies on to remove a whole layer with one selection.
    auto rec = [](int track, int group, int level) {
        return "{\"trackIndex\":" + std::to_string(track) + ",\"group\":" + std::to_string(group) +
               ",\"level\":" + std::to_string(level) + ",\"size\":0,\"music\":\"m\"}";
    };
    std::string timed, puzzle;
    for (int l = 0; l < 10; ++l) timed += (l ? "," : "") + rec(12 + l, 1, l);
    for (int l = 0; l < 5; ++l) puzzle += (l ? "," : "") + rec(1001 + l, 100, l);
    // Group 101 follows group 100 in the same array, so even its first record needs a leading
    // comma.
    for (int l = 0; l < 25; ++l) puzzle += "," + rec(1010 + l, 101, l);
    return "{\"alertTutorial\":[" + rec(0, 0, 0) + "],\"inlineTutorial\":[" + rec(7, 0, 0) + "],\"timed\":[" + timed +
           "],\"puzzle\":[" + puzzle + "]}";
}

class GroupTest : public BoardTest {
protected:
    // The level table must be loaded before a test asks for a group. makeBoard({}) supplies an
    // initialised board with no layers and with its events recorded; loadLevelGroup() does nothing
    // on a board without init().
    void SetUp() override {
        BoardTest::SetUp();
        Common::Data = std::make_unique<GameData>();
        ASSERT_TRUE(Common::Data->loadLevelTableText(levelFile(), "test"));
        Common::Data->loadLevelData(false);
        makeBoard({});
    }
    // Clears the single 1-PIP tile of the top layer.
    void clearTopLayer() {
        // The lookup goes through the position index, which is empty after loadLevelGroup() until
        // update(true) runs, so call that first. A failed ASSERT leaves only this helper, not the
        // test that called it.
        TileObject* t = board->getTileAt(0, 0, 0);
        ASSERT_NE(t, nullptr);
        board->addSelection(*t);
    }
};

TEST_F(GroupTest, WholeGroupNormally) {
    board->loadLevelGroup(1);
    board->update(true);
    EXPECT_EQ(board->layers().size(), 10u);
    EXPECT_EQ(board->queuedLevels(), 0u);
    // The counter starts at -1 and goes up by one per layer put in play, so ten layers end at 9.
    EXPECT_EQ(board->layerCounter(), 9);
    clearTopLayer();
    EXPECT_EQ(board->layers().size(), 9u);
    EXPECT_EQ(events.back(), "layerremoved");
}

TEST_F(GroupTest, RestrainedModeKeepsAWindowOfThree) {
    // Set before the load, because loadLevelGroup() decides there how many layers go in play and
    // how many wait in the queue.
    Constants::SHOWLIMITEDGROUPS = true;
    board->loadLevelGroup(1);
    board->update(true);
    EXPECT_EQ(board->layers().size(), 3u);
    EXPECT_EQ(board->queuedLevels(), 7u);
    clearTopLayer();
    EXPECT_EQ(board->layers().size(), 3u);
    EXPECT_EQ(board->queuedLevels(), 6u);
    // Three layers brought the counter to 2, and the one taken from the queue after the clear
    // makes it 3. Cleared layers do not lower it.
    EXPECT_EQ(board->layerCounter(), 3);
}

TEST_F(GroupTest, PuzzleModeKeepsAWindowOfTenAndRestrainedModeStillWins) {
    Common::Data->GameMode = Constants::GAMEMODE_PUZZLE;
    board->loadLevelGroup(101);
    board->update(true);
    EXPECT_EQ(board->layers().size(), 10u);
    EXPECT_EQ(board->queuedLevels(), 15u);
    clearTopLayer();
    EXPECT_EQ(board->layers().size(), 10u);  // the eleventh came in at the bottom
    EXPECT_EQ(board->queuedLevels(), 14u);

    Constants::SHOWLIMITEDGROUPS = true;
    board->loadLevelGroup(101);
    EXPECT_EQ(board->layers().size(), 3u);
}

TEST_F(GroupTest, NewGroupEndsTheSelectionAndReturnsTheOldTiles) {
    board->loadLevelGroup(1);
    board->update(true);
    // Put a 2 beside the top tile and select it.
    LayerObject* top = board->getTopLayer();
    top->refillTiles(1);
    // front() is the layer's original tile at (0, 0), and the refill is the tile beside it. With
    // value 2 it stays selected while it waits for a member; a 1 would clear at once and leave no
    // selection to test.
    top->tiles().front()->setValue(2);
    board->update(true);
    board->addSelection(*top->tiles().front());
    ASSERT_NE(board->selectedTile(), nullptr);
    const std::size_t made = TilePool::created();
    board->loadLevelGroup(1);
    EXPECT_EQ(board->selectedTile(), nullptr);
    EXPECT_TRUE(board->highlightedTiles().empty());
    EXPECT_EQ(board->positionIndexSize(), 0u);
    board->update(true);
    EXPECT_EQ(TilePool::created(), made);
    // count() is the idle tiles, so the difference is the tiles in play: one for each of the ten
    // new layers. If the old group's eleven tiles had not come back, it would be larger.
    EXPECT_EQ(TilePool::count() + 10, TilePool::created());
}

TEST_F(GroupTest, UnknownGroupGivesAnEmptyStack) {
    board->loadLevelGroup(55);
    board->update(true);
    EXPECT_TRUE(board->layers().empty());
    EXPECT_EQ(board->topLayerIndex(), -1);
}

TEST_F(GroupTest, ClearTopTutorialLayerDropsOnlyTutorialLayers) {
    LevelRecord tut = testing::sizedLayer(1);
    tut.tutorial = true;
    tut.tutorialTiles = {{0, 0, 1, false}};
    // The second call to clearTopTutorialLayer() meets an ordinary layer on top and must leave it.
    // The last check shows that this layer was opened for play without an update(true) from the
    // test.
    makeBoard({tut, testing::sizedLayer(1)});
    board->clearTopTutorialLayer();
    EXPECT_EQ(board->layers().size(), 1u);
    EXPECT_FALSE(board->getTopLayer()->isTutorial());
    board->clearTopTutorialLayer();
    EXPECT_EQ(board->layers().size(), 1u);
    EXPECT_TRUE(board->getTileAt(0, 0, 0)->available());
}

}  // namespace
}  // namespace quiblo
