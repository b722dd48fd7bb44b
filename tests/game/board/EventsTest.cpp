// The board's events: typed and named registration, delivery after the change in order, handlers that rebuild the board.
#include "engine/core/Log.h"
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;
using testing::layerFromText;
using testing::levelOf;

using EventsTest = BoardTest;

TEST_F(EventsTest, TypedRegistrationGetsTheArguments) {
    makeBoard({layerFromText({"1 2"})});
    std::vector<std::string> seen;
    Common::Data = std::make_unique<GameData>();
    Common::Data->CurrentGroupIndex = 1;
    Common::Data->CurrentGroupLevelIndex = 0;
    board->onScore([&](int v) { seen.push_back("score " + std::to_string(v)); });
    board->onLayerStuck([&](const std::string& boost) { seen.push_back("stuck " + boost); });
    board->onGroupRemoved([&] { seen.push_back("group"); });
    board->onLayerRemoved([&] { seen.push_back("layer"); });
    board->onTouch([&] { seen.push_back("touch"); });
    board->onBadTouch([&] { seen.push_back("bad"); });
    tap(-1, 0);  // the 1 clears; the lone 2 left cannot start a group
    tap(0, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"touch", "score 1", "stuck addtiles", "group", "touch", "bad"}));
}

TEST_F(EventsTest, AnUnknownNameIsLoggedAndRegistersNothing) {
    makeBoard({layerFromText({"1"})});
    engine::LogCapture log;
    int calls = 0;
    board->setCallback("layerremove", [&](const CallbackArg&) { ++calls; });
    EXPECT_TRUE(log.contains("Gameboard: no callback named \"layerremove\"")) << log.text();
    tap(0, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score 1", "layerremoved"}));
}

TEST_F(EventsTest, NothingIsDeliveredUntilTheTouchHandlerIsDone) {
    makeBoard({layerFromText({"1 1"})});
    recordTouches = true;
    // A handler that looks at the board sees every effect of the tap already done.
    std::vector<int> tilesSeen;
    board->onTouch([&] { tilesSeen.push_back(board->getTopLayer()->tileCount()); });
    tap(0, 0);
    EXPECT_EQ(tilesSeen, (std::vector<int>{1}));
}

// What the game does on "layerremoved": put the next level's layer in play.
// The handler replaces the whole stack while the board is still inside its touch.
TEST_F(EventsTest, ALayerremovedHandlerMayReplaceTheWholeStack) {
    makeBoard({layerFromText({"1"}), layerFromText({"1 1"})});
    const Level next = levelOf(layerFromText({"1 2 2"}));
    int removed = 0;
    board->onLayerRemoved([&] {
        if (removed++ > 0) return;
        board->reset();
        board->addLayer(next);
        board->update(true);
    });
    tap(0, 0);
    EXPECT_EQ(removed, 1);
    ASSERT_EQ(board->layers().size(), 1u);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 3);
    EXPECT_EQ(tileAt(0, 0).value(), 2);
    // The new stack plays.
    tap(0, 0);
    tap(1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score 1", "score 8", "groupremoved"}));
}

// A "score" handler comes while the old code was still taking the group off
// the board; here it may even throw the whole board away and build a new one.
TEST_F(EventsTest, AScoreHandlerThatResetsTheBoardLeavesNothingDangling) {
    makeBoard({layerFromText({"2 2 1"}), layerFromText({"1"})});
    board->onScore([&](int) {
        board->reset();
        board->addLayer(levelOf(layerFromText({"1"})));
        board->update(true);
    });
    tap(0, 0);
    tap(-1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"groupremoved"}));
    ASSERT_EQ(board->layers().size(), 1u);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 1);
    EXPECT_EQ(board->selectedTile(), nullptr);
}

TEST_F(EventsTest, EventsAHandlerCausesComeAfterTheOnesAlreadyQueued) {
    makeBoard({layerFromText({"1 1 1"})});
    bool again = true;
    board->onScore([&](int v) {
        events.push_back("score " + std::to_string(v));
        // A second clear from inside the first one's delivery.
        if (std::exchange(again, false)) board->addSelection(tileAt(1, 0));
    });
    tap(-1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score 1", "groupremoved", "score 1", "groupremoved"}));
    EXPECT_EQ(board->getTopLayer()->tileCount(), 1);
}

TEST_F(EventsTest, AHandlerThatDestroysTheBoardEndsTheDelivery) {
    makeBoard({layerFromText({"1 1"})});
    int after = 0;
    board->onScore([&](int) { board.reset(); });
    board->onGroupRemoved([&] { ++after; });
    tap(0, 0);
    EXPECT_EQ(board, nullptr);
    EXPECT_EQ(after, 0);
}

// Every call before init() leaves the board as it was and raises nothing.
TEST_F(EventsTest, CallsBeforeInitDoNothing) {
    Common::Data = std::make_unique<GameData>();
    ASSERT_TRUE(Common::Data->loadLevelTable(std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets/levels.json"));
    Common::Data->loadLevelData(false);
    const Level level = levelOf(layerFromText({"1 1"}));
    TileObject stray;
    stray.init(0, 0, 1);
    const std::vector<std::pair<const char*, std::function<void(Gameboard&)>>> calls = {
        {"collapse", [](Gameboard& b) { b.collapse(); }},
        {"addMoreTiles", [](Gameboard& b) { b.addMoreTiles(); }},
        {"update", [](Gameboard& b) { b.update(true); }},
        {"reset", [](Gameboard& b) { b.reset(); }},
        {"clear", [](Gameboard& b) { b.clear(); }},
        {"resetCurrentLayer", [](Gameboard& b) { b.resetCurrentLayer(); }},
        {"clearTopTutorialLayer", [](Gameboard& b) { b.clearTopTutorialLayer(); }},
        {"loadLevelGroup", [](Gameboard& b) { b.loadLevelGroup(1); }},
        {"addLayer", [&level](Gameboard& b) { b.addLayer(level); }},
        {"enableTouch", [](Gameboard& b) { b.enableTouch(); }},
        {"touches", [](Gameboard& b) {
             b.touchBegan({480, 320});
             b.touchMoved({481, 320});
             b.touchEnded({481, 320});
         }},
        {"tapAt", [](Gameboard& b) { b.tapAt({0, 0}); }},
        {"addSelection", [&stray](Gameboard& b) { b.addSelection(stray); }},
        {"removeSelection", [](Gameboard& b) { b.removeSelection(); }},
        {"recordScore", [](Gameboard& b) { b.recordScore(5); }},
        {"getTopLayersBounds", [](Gameboard& b) { EXPECT_FALSE(b.getTopLayersBounds().has_value()); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        Gameboard b;
        int raised = 0;
        for (const char* n : {"score", "layerremoved", "groupremoved", "layerstuck", "touch", "badtouch"}) {
            b.setCallback(n, [&](const CallbackArg&) { ++raised; });
        }
        call(b);
        EXPECT_FALSE(b.initialised());
        EXPECT_EQ(b.numChildren(), 0);
        EXPECT_TRUE(b.layers().empty());
        EXPECT_EQ(b.layerCounter(), -1);
        EXPECT_EQ(b.selectedTile(), nullptr);
        EXPECT_FALSE(b.touchEnabled());
        EXPECT_EQ(b.x(), 0);
        EXPECT_EQ(raised, 0);
        EXPECT_FALSE(stray.selected());
    }
    stray.destroy();
}

// The position index packs x and y into 16 bits: (65536, 0) must not find the centre tile.
TEST_F(EventsTest, CellsBeyondTheIndexFindNothing) {
    makeBoard({layerFromText({"1 1 1"})});
    ASSERT_NE(board->getTileAt(0, 0, 0), nullptr);
    EXPECT_EQ(board->getTileAt(65536, 0, 0), nullptr);
    EXPECT_EQ(board->getTileAt(0, 65536, 0), nullptr);
    EXPECT_EQ(board->getTileAt(0, 0, 65536), nullptr);
    EXPECT_EQ(board->getTileAt(-65536, -65536, 0), nullptr);
}

}  // namespace
}  // namespace quiblo
