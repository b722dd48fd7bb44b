// Taps through the real touch path: hit diamonds, drag thresholds, multi-finger gestures, "touch" first.
#include "engine/app/DeletionQueue.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/input/TouchProcessor.h"
#include "engine/ui/PanelStack.h"
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;
using testing::layerFromText;

// Drives the board with simulated fingers and checks what comes out: the recorded events, the
// selected tile and the number of tiles left. A test builds a board, sets its scale with place,
// and only then asks for tile centres, because those points depend on where the tiles are drawn.
// SetUp turns on recordTouches so that "touch" shows up in the shared events list next to the
// scores. That list keeps growing through a test, so later checks see earlier taps too.
class TouchTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        recordTouches = true;
    }
    void place(float scale = 1) { board->setScale(scale); }
    engine::Point centreOf(int x, int y) { return drawnCentre(x, y); }
    // One finger down at `from`, moved by (dx, dy), lifted there.
    void swipe(engine::Point from, float dx, float dy) {
        // Time advances after each call, so the press, the drag and the lift are handled in
        // separate steps.
        touches->touchBegin(0, from.x, from.y);
        touches->advanceTime(0.016);
        // A zero drag sends no move at all, which makes it a plain tap.
        if (dx != 0 || dy != 0) {
            touches->touchMove(0, from.x + dx, from.y + dy);
            touches->advanceTime(0.016);
        }
        touches->touchEnd(0, from.x + dx, from.y + dy);
        touches->advanceTime(0.016);
    }
};

TEST_F(TouchTest, TapOnATileSelectsItAndRaisesTouchFirst) {
    makeBoard({layerFromText({"1 2 1"})});
    place();
    swipe(centreOf(0, 0), 0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"touch"}));
    EXPECT_EQ(board->selectedTile(), &tileAt(0, 0));
    // The selected 2 still needs one more match. Adding the 1 at its right completes the group,
    // worth 2 + 1 = 3.
    swipe(centreOf(1, 0), 0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"touch", "touch", "score 3", "groupremoved"}));
}

TEST_F(TouchTest, DragThresholdsAtBoardScaleOne) {
    struct Case {
        float dx, dy;
        bool tap;
    };
    // TILERECT 144 x 72: 36 across, 18 down.
    const std::vector<Case> cases = {
        {30, 0, true}, {40, 0, false}, {-36, 0, true}, {-37, 0, false},
        {0, 15, true}, {0, 20, false}, {0, -18, true}, {0, -19, false},
    };
    for (const auto& c : cases) {
        makeBoard({layerFromText({"1 1"})});
        place();
        swipe(centreOf(0, 0), c.dx, c.dy);
        // A 1 clears itself when tapped, so "score 1" tells a tap from a drag. "touch" comes first
        // in both cases.
        const bool scored = std::find(events.begin(), events.end(), "score 1") != events.end();
        EXPECT_EQ(scored, c.tap) << c.dx << ", " << c.dy;
        EXPECT_EQ(events.front(), "touch");
    }
}

TEST_F(TouchTest, ThresholdsGrowWithTheBoardScale) {
    makeBoard({layerFromText({"1 1"})});
    place(2);
    // At scale 1 a drag of 60 would pass the limit of 36. Here it counts as a tap and clears one
    // of the two tiles.
    swipe(centreOf(0, 0), 60, 0);  // limit 72 at scale 2
    EXPECT_EQ(board->getTopLayer()->tileCount(), 1);
}

TEST_F(TouchTest, TwoMovingFingersAreNoTap) {
    makeBoard({layerFromText({"1 1"})});
    place();
    const engine::Point a = centreOf(0, 0);
    const engine::Point b = centreOf(-1, 0);
    touches->touchBegin(0, a.x, a.y);
    touches->touchBegin(1, b.x, b.y);
    touches->advanceTime(0.016);
    // Each finger moves by 1, far below the drag limit, so it is the second moving finger that
    // rules out the tap, not the distance.
    touches->touchMove(0, a.x + 1, a.y);
    touches->touchMove(1, b.x - 1, b.y);
    touches->advanceTime(0.016);
    touches->touchEnd(0, a.x + 1, a.y);
    touches->touchEnd(1, b.x - 1, b.y);
    touches->advanceTime(0.016);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 2);
}

TEST_F(TouchTest, TouchesOutsideTheDiamondOrOnDeeperLayersDoNothing) {
    makeBoard({layerFromText({"1"}), testing::sizedLayer(2)});
    place();
    // The far corner of the deeper layer: no top tile there, and deeper tiles are never available.
    TileObject* deep = board->getTileAt(2, 2, 1);
    ASSERT_NE(deep, nullptr);
    const engine::Point p = deep->localToGlobal({0, 0});
    swipe(p, 0, 0);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 1);
}

TEST_F(TouchTest, DisabledTouchIgnoresTaps) {
    makeBoard({layerFromText({"1 1"})});
    place();
    // Disabling is not counted: after two calls, one enableTouch is enough to take taps again.
    board->disableTouch();
    board->disableTouch();
    swipe(centreOf(0, 0), 0, 0);
    EXPECT_TRUE(events.empty());
    board->enableTouch();
    swipe(centreOf(0, 0), 0, 0);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 1);
}

TEST_F(TouchTest, HitDiamondIsRaisedByAnEighthOfTheFootprint) {
    makeBoard({layerFromText({"1"})});
    TileObject& t = tileAt(0, 0);
    // Footprint 129.6 x 64.8 on the top layer: the diamond spans y from -40.5 to 24.3.
    EXPECT_EQ(board->findTileByBasePoint({0, -40}), &t);
    EXPECT_EQ(board->findTileByBasePoint({0, 24}), &t);
    EXPECT_EQ(board->findTileByBasePoint({0, 26}), nullptr);
    // Probes near the widest row, where the half width is 129.6 / 2 = 64.8: 64 is inside and 66 is
    // outside.
    EXPECT_EQ(board->findTileByBasePoint({64, -8}), &t);
    EXPECT_EQ(board->findTileByBasePoint({66, -8}), nullptr);
}

TEST_F(TouchTest, CancelledTouchOnATileDoesNothing) {
    makeBoard({layerFromText({"1 1"})});
    place();
    const engine::Point a = centreOf(0, 0);
    touches->touchBegin(0, a.x, a.y);
    touches->advanceTime(0.016);
    // A lift here would clear the 1, so two remaining tiles and no events show that a cancel is
    // not taken as a lift.
    touches->cancelAll();  // focus lost with the finger still down
    touches->advanceTime(0.016);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(board->selectedTile(), nullptr);
    EXPECT_EQ(board->getTopLayer()->tileCount(), 2);
}

TEST_F(TouchTest, TapBesideARestingFingerStillCounts) {
    makeBoard({layerFromText({"1 2 1"})});
    place();
    const engine::Point rest = centreOf(-1, 0);
    const engine::Point tap = centreOf(0, 0);
    // Finger 1 stays down without moving to the end of the test, so only finger 0 makes a gesture,
    // unlike the case with two moving fingers.
    touches->touchBegin(1, rest.x, rest.y);
    touches->advanceTime(0.016);
    touches->touchBegin(0, tap.x, tap.y);
    touches->advanceTime(0.016);
    touches->touchEnd(0, tap.x, tap.y);
    touches->advanceTime(0.016);
    EXPECT_EQ(board->selectedTile(), &tileAt(0, 0));
}

TEST_F(TouchTest, ModalPanelBlocksATapOnTheBoardUnderIt) {
    makeBoard({layerFromText({"1 2 1"})});
    place();
    engine::DeletionQueue deletions;
    engine::PanelStack panels(deletions, {0, 0, 960, 640});
    playStage->addChild(panels.menuRoot());
    auto pause = std::make_unique<engine::Quad>(200, 100);
    pause->setPosition(20, 20);  // well away from the tiles
    panels.showMenu("paused", std::move(pause));
    // The tap lands outside the panel's 200 x 100 area and must still be stopped, without even a
    // "touch" event. The same tap works once the panel is hidden.
    swipe(centreOf(0, 0), 0, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(board->selectedTile(), nullptr);
    panels.hideMenu("paused");
    swipe(centreOf(0, 0), 0, 0);
    EXPECT_EQ(board->selectedTile(), &tileAt(0, 0));
}

}  // namespace
}  // namespace quiblo
