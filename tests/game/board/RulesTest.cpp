// The rules of play: selection, opening tiles, un-highlighting, abandoning, bad touches, clears and callbacks.
#include <algorithm>
#include <set>

#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;
using testing::layerFromText;

std::set<std::pair<int, int>> availableCells(const LayerObject& layer) {
    std::set<std::pair<int, int>> out;
    for (const auto& t : layer.tiles()) {
        if (t->available()) out.insert({t->ord().x, t->ord().y});
    }
    return out;
}

using RulesTest = BoardTest;

TEST_F(RulesTest, OnePipTileClearsOnOneTap) {
    makeBoard({layerFromText({"1 1"})});
    tap(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score 1", "groupremoved"}));
    EXPECT_EQ(board->getTopLayer()->tileCount(), 1);
    events.clear();
    tap(-1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score 1", "layerremoved"}));
    EXPECT_EQ(board->getTopLayer(), nullptr);
}

TEST_F(RulesTest, TwoPipWithoutEdgeNeighbourIsABadTouch) {
    // (1, 1) is a diagonal, not an edge neighbour.
    makeBoard({layerFromText({". . .", ". 2 .", ". . 3"})});
    tap(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"badtouch"}));
    EXPECT_TRUE(tileAt(0, 0).badTouchMarked());
    EXPECT_EQ(board->selectedTile(), nullptr);
    EXPECT_EQ(availableCells(*board->getTopLayer()), (std::set<std::pair<int, int>>{{0, 0}, {1, 1}}));
    advance(0.25);
    EXPECT_FALSE(tileAt(0, 0).badTouchMarked());
}

TEST_F(RulesTest, ThreePipOpensEveryTemplateThatCanStillHoldTheGroup) {
    // 3 at (0, 0) with tiles at (-1, 0), (1, 0) and (0, 1); (1, 1) is never part of a 3-template.
    makeBoard({layerFromText({". . .", "1 3 1", ". 1 1"})});
    tap(0, 0);
    EXPECT_EQ(board->selectedTile(), &tileAt(0, 0));
    EXPECT_EQ(availableCells(*board->getTopLayer()),
              (std::set<std::pair<int, int>>{{0, 0}, {-1, 0}, {1, 0}, {0, 1}}));
    tap(1, 0);
    // [(-1,0),(1,0)] and [(1,0),(0,1)] still hold (1, 0).
    EXPECT_EQ(availableCells(*board->getTopLayer()),
              (std::set<std::pair<int, int>>{{0, 0}, {-1, 0}, {1, 0}, {0, 1}}));
    EXPECT_TRUE(events.empty());
    tap(0, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"score 5", "groupremoved"}));
    EXPECT_EQ(board->getTileAt(0, 0, 0), nullptr);
    EXPECT_EQ(board->getTileAt(1, 0, 0), nullptr);
    EXPECT_EQ(board->getTileAt(0, 1, 0), nullptr);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 2);
    // Back to idle: every remaining top-layer tile is available.
    EXPECT_EQ(availableCells(*board->getTopLayer()), (std::set<std::pair<int, int>>{{-1, 0}, {1, 1}}));
    EXPECT_EQ(board->selectedTile(), nullptr);
}

TEST_F(RulesTest, TappingAHighlightedTileAgainUnhighlightsItAndKeepsTheOpenTiles) {
    makeBoard({layerFromText({". . .", "1 3 1", ". 1 1"})});
    tap(0, 0);
    tap(1, 0);
    EXPECT_TRUE(tileAt(1, 0).highlighted());
    tap(1, 0);
    EXPECT_FALSE(tileAt(1, 0).highlighted());
    EXPECT_TRUE(board->highlightedTiles().empty());
    EXPECT_EQ(board->selectedTile(), &tileAt(0, 0));
    EXPECT_EQ(availableCells(*board->getTopLayer()),
              (std::set<std::pair<int, int>>{{0, 0}, {-1, 0}, {1, 0}, {0, 1}}));
}

TEST_F(RulesTest, UnhighlightDoesNotReopenWhatTheChoiceClosed) {
    // A 7 in a full 3 x 3 block: choosing (0, -1) leaves only the template
    // without (-1, 0) and (1, 0), which close.
    makeBoard({layerFromText({"1 1 1", "1 7 1", "1 1 1"})});
    tap(0, 0);
    EXPECT_EQ(availableCells(*board->getTopLayer()).size(), 9u);
    tap(0, -1);
    EXPECT_FALSE(tileAt(-1, 0).available());
    EXPECT_FALSE(tileAt(1, 0).available());
    tap(0, -1);
    EXPECT_FALSE(tileAt(0, -1).highlighted());
    EXPECT_FALSE(tileAt(-1, 0).available());
    EXPECT_FALSE(tileAt(1, 0).available());
    // The next highlight recomputes the open tiles from every template again.
    tap(1, 1);
    EXPECT_TRUE(tileAt(-1, 0).available());
    EXPECT_TRUE(tileAt(1, 0).available());
    EXPECT_TRUE(tileAt(0, -1).available());
}

TEST_F(RulesTest, TappingTheSelectedTileAbandonsTheGroup) {
    makeBoard({layerFromText({". 1 .", "1 4 1", ". 1 ."})});
    tap(0, 0);
    tap(-1, 0);
    tap(1, 0);
    ASSERT_EQ(board->highlightedTiles().size(), 2u);
    tap(0, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(board->selectedTile(), nullptr);
    EXPECT_TRUE(board->highlightedTiles().empty());
    for (const auto& t : board->getTopLayer()->tiles()) {
        EXPECT_TRUE(t->available());
        EXPECT_FALSE(t->selected());
        EXPECT_FALSE(t->highlighted());
    }
}

TEST_F(RulesTest, BlankMemberCompletesAGroupAndAddsNothing) {
    makeBoard({layerFromText({"0 2 1"})});
    tap(0, 0);
    tap(-1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score 2", "groupremoved"}));
}

TEST_F(RulesTest, BlankTileCannotStartAGroup) {
    makeBoard({layerFromText({"0 2"})});
    tap(-1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"badtouch"}));
}

TEST_F(RulesTest, BrickNeverCompletesATemplate) {
    makeBoard({layerFromText({"# 2 #"})});
    EXPECT_FALSE(tileAt(-1, 0).available());
    tap(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"badtouch"}));
}

TEST_F(RulesTest, LayerOfOnlyBricksIsDroppedAtTheNextClearAndItsTilesGoBackToThePool) {
    makeBoard({layerFromText({"# 1 #"}), layerFromText({"1 1"})});
    const std::size_t idle = TilePool::count();
    tap(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score 1", "layerremoved"}));
    ASSERT_EQ(board->layers().size(), 1u);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 2);
    EXPECT_EQ(TilePool::count(), idle + 3);  // the cleared tile and both bricks
    // The next layer is now the top one and playable.
    EXPECT_TRUE(tileAt(0, 0).available());
}

TEST_F(RulesTest, OnlyTopLayerTilesAreAvailable) {
    makeBoard({layerFromText({"1 #"}), layerFromText({"1 1 1"})});
    EXPECT_TRUE(board->getTileAt(-1, 0, 0)->available());
    EXPECT_FALSE(board->getTileAt(0, 0, 0)->available());  // brick
    for (const auto& t : board->layers()[1]->tiles()) EXPECT_FALSE(t->available());
}

TEST_F(RulesTest, RefillAddsATileAndEndsWithAFullUpdateAndGroupremoved) {
    LevelRecord r = layerFromText({"1 1 1"});
    r.refillRate = 0.5;
    makeBoard({r});
    // One draw for the cleared tile's refill test (below 0.5: refill), then the new tile's value.
    auto& random = scripted({0.1, 0.0});
    tap(0, 0);
    EXPECT_EQ(random.consumed(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"score 1", "groupremoved"}));
    // The refill took the free cell nearest the centre in spiral order ((0, 0) is a hole here).
    TileObject* added = board->getTileAt(1, -1, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 3);
    EXPECT_TRUE(added->animating());
    advance(0.5);
    EXPECT_FALSE(added->animating());
}

TEST_F(RulesTest, NoRefillWhenTheLayerHoldsNoMoreThanTheLimit) {
    LevelRecord r = layerFromText({"1"});
    r.refillRate = 1.0;
    makeBoard({r});
    auto& random = scripted({});
    tap(0, 0);  // limit 1 and one tile: no draw at all
    EXPECT_EQ(random.consumed(), 0u);
    EXPECT_EQ(events, (std::vector<std::string>{"score 1", "layerremoved"}));
}

TEST_F(RulesTest, ScoreArrivesAfterTheClearWithTheBoardSettled) {
    makeBoard({layerFromText({"2 2 1"})});
    std::vector<std::string> seen;
    board->onScore([&](int score) {
        seen.push_back("score " + std::to_string(score));
        // Both members are off the board and the selection is over.
        seen.push_back(board->getTileAt(-1, 0, 0) == nullptr && board->getTileAt(0, 0, 0) == nullptr ? "both gone"
                                                                                                       : "not yet");
        seen.push_back(board->selectedTile() == nullptr ? "no selection" : "selection");
        seen.push_back(tileAt(1, 0).available() ? "rest open" : "rest closed");
    });
    tap(0, 0);
    tap(-1, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"score 8", "both gone", "no selection", "rest open"}));
    EXPECT_EQ(events, (std::vector<std::string>{"groupremoved"}));
}

TEST_F(RulesTest, RotatingMemberCountsWithItsValueAtClearing) {
    makeBoard({layerFromText({"2 2 ."})});
    TileObject& member = tileAt(-1, 0);
    tap(0, 0);
    member.setValue(1);  // what a rotation does between the taps
    tap(-1, 0);
    EXPECT_EQ(events.front(), "score 3");
}

// A tile the selection closed takes no touches: a finger on it finds nothing.
TEST_F(RulesTest, OnlyOpenTilesCanBeTappedIntoAGroup) {
    makeBoard({layerFromText({". 1 2 . 1"})});
    tap(0, 0);
    ASSERT_EQ(board->selectedTile(), &tileAt(0, 0));
    EXPECT_FALSE(tileAt(2, 0).available());
    tap(2, 0);  // closed: the finger finds nothing there
    EXPECT_TRUE(board->highlightedTiles().empty());
    EXPECT_TRUE(events.empty());
    tap(-1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score 3", "groupremoved"}));
}

}  // namespace
}  // namespace quiblo

namespace quiblo {
namespace {

TEST_F(RulesTest, LayerStuckOnlyInTheFirstGroupsOpeningLevels) {
    struct Case {
        int group, level;
        std::vector<std::string> layer;
        std::vector<std::pair<int, int>> taps;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {1, 3, {"1 2"}, {{-1, 0}}, {"score 1", "layerstuck addtiles", "groupremoved"}},
        {1, 3, {"1 2 . 2 ."}, {{-2, 0}}, {"score 1", "layerstuck collapse", "groupremoved"}},
        {1, 3, {"1 2 2"}, {{-1, 0}}, {"score 1", "groupremoved"}},  // the two 2s still pair
        {1, 8, {"1 2"}, {{-1, 0}}, {"score 1", "groupremoved"}},
        {2, 3, {"1 2"}, {{-1, 0}}, {"score 1", "groupremoved"}},
        {1, 3, {"1"}, {{0, 0}}, {"score 1", "layerremoved"}},  // an empty layer is not stuck
    };
    for (const auto& c : cases) {
        Common::Data = std::make_unique<GameData>();
        Common::Data->CurrentGroupIndex = c.group;
        Common::Data->CurrentGroupLevelIndex = c.level;
        makeBoard({testing::layerFromText(c.layer)});
        for (auto [x, y] : c.taps) tap(x, y);
        EXPECT_EQ(events, c.events) << c.group << "-" << c.level << " " << c.layer.front();
    }
}

}  // namespace
}  // namespace quiblo
