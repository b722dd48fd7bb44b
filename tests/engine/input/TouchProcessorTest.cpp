// Touch delivery: top-most target, bubbling, untouchable objects, fixed targets, multitouch, taps.
#include "engine/display/Container.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/input/TouchEvent.h"
#include "engine/input/TouchProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Container;
using engine::Point;
using engine::DisplayObject;
using engine::Quad;
using engine::Stage;
using engine::Touch;
using engine::TouchEvent;
using engine::TouchPhase;

// A stage 400 x 300 with a board at (100, 100) holding two overlapping
// 100 x 100 quads: `lower` at (0, 0) and `upper` at (50, 0) on top of it.
class TouchFixture : public ::testing::Test {
protected:
    struct Heard {
        std::string who;
        const DisplayObject* currentTarget;
        const DisplayObject* target;
        std::vector<Touch> own;  // the touches on the listener's own object
    };

    TouchFixture() : stage(400, 300), touches(&stage) {
        board.name = "board";
        lower.name = "lower";
        upper.name = "upper";
        stage.addChild(board);
        board.setPosition(100, 100);
        board.addChild(lower);
        board.addChild(upper);
        upper.setX(50);
        for (DisplayObject* o : {static_cast<DisplayObject*>(&stage), static_cast<DisplayObject*>(&board),
                                 static_cast<DisplayObject*>(&lower), static_cast<DisplayObject*>(&upper)}) {
            listen(*o, o == &stage ? "stage" : o->name);
        }
    }

    void listen(DisplayObject& o, std::string who) {
        o.addTouchListener([this, &o, who](TouchEvent& e) {
            heard.push_back({who, e.currentTarget, e.target, e.getTouches(o)});
        });
    }

    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.who);
        return out;
    }

    void frame() { touches.advanceTime(1.0 / 60.0); }

    Stage stage;
    Container board;
    Quad lower{100, 100};
    Quad upper{100, 100};
    engine::TouchProcessor touches;
    std::vector<Heard> heard;
};

TEST_F(TouchFixture, TopMostObjectGetsItThenEachParentInTurn) {
    touches.touchBegin(0, 170, 150);  // board (70, 50): inside both quads
    frame();
    ASSERT_EQ(order(), (std::vector<std::string>{"upper", "board", "stage"}));
    for (const Heard& h : heard) {
        EXPECT_EQ(h.target, &upper);
        ASSERT_EQ(h.own.size(), 1u) << h.who;
        EXPECT_EQ(h.own[0].phase, TouchPhase::Began);
        EXPECT_EQ(h.own[0].id, 0);
    }
    EXPECT_EQ(heard[0].currentTarget, &upper);
    EXPECT_EQ(heard[1].currentTarget, &board);
    EXPECT_EQ(heard[2].currentTarget, &stage);
    const Point local = heard[0].own[0].getLocation(upper);
    EXPECT_FLOAT_EQ(local.x, 20);
    EXPECT_FLOAT_EQ(local.y, 50);
}

TEST_F(TouchFixture, UntouchableObjectIsTransparent) {
    upper.setTouchable(false);
    touches.touchBegin(0, 170, 150);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"lower", "board", "stage"}));

    heard.clear();
    board.setTouchable(false);  // the whole subtree
    touches.touchEnd(0, 170, 150);
    touches.touchBegin(1, 170, 150);
    frame();
    // The first touch ends on its own target; the new one falls through to
    // the stage, which hears both changes in one event.
    ASSERT_EQ(order(), (std::vector<std::string>{"lower", "board", "stage"}));
    ASSERT_EQ(heard[2].own.size(), 2u);
    EXPECT_EQ(heard[2].own[1].target, &stage);
    EXPECT_EQ(heard[2].own[1].phase, TouchPhase::Began);
}

TEST_F(TouchFixture, InvisibleObjectIsNotHit) {
    upper.setVisible(false);
    touches.touchBegin(0, 170, 150);
    frame();
    EXPECT_EQ(heard.front().who, "lower");
}

TEST_F(TouchFixture, TouchKeepsItsTargetWhileItMovesAndEnds) {
    touches.touchBegin(0, 110, 110);  // lower only
    frame();
    heard.clear();
    touches.touchMove(0, 200, 120);  // now over upper
    frame();
    touches.touchEnd(0, 390, 290);  // off both
    frame();
    ASSERT_EQ(order(), (std::vector<std::string>{"lower", "board", "stage", "lower", "board", "stage"}));
    const Touch& moved = heard[0].own.at(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.target, &lower);
    EXPECT_EQ(moved.global, (Point{200, 120}));
    EXPECT_EQ(moved.previousGlobal, (Point{110, 110}));
    EXPECT_EQ(moved.movement(lower), (Point{90, 10}));
    const Touch& ended = heard[3].own.at(0);
    EXPECT_EQ(ended.phase, TouchPhase::Ended);
    EXPECT_EQ(ended.previousGlobal, (Point{200, 120}));
    EXPECT_EQ(touches.activeTouchCount(), 0);
}

TEST_F(TouchFixture, TwoFingersOnTwoObjects) {
    touches.touchBegin(1, 110, 110);  // lower
    touches.touchBegin(2, 190, 110);  // upper
    frame();
    // Each object hears the change once; the board and stage see both fingers.
    ASSERT_EQ(order(), (std::vector<std::string>{"lower", "board", "stage", "upper"}));
    EXPECT_EQ(heard[0].own.size(), 1u);
    EXPECT_EQ(heard[0].own[0].id, 1);
    EXPECT_EQ(heard[1].own.size(), 2u);
    EXPECT_EQ(heard[2].own.size(), 2u);
    EXPECT_EQ(heard[3].own.size(), 1u);
    EXPECT_EQ(heard[3].own[0].id, 2);

    // Only finger 2 moves: finger 1 rests (stationary, no movement), so a
    // two-finger handler still sees both and a moving-finger one sees one.
    heard.clear();
    touches.touchMove(2, 195, 112);
    frame();
    ASSERT_EQ(order(), (std::vector<std::string>{"upper", "board", "stage"}));
    const std::vector<Touch>& both = heard[2].own;
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].id, 1);
    EXPECT_EQ(both[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(both[0].global, both[0].previousGlobal);
    EXPECT_EQ(both[1].id, 2);
    EXPECT_EQ(both[1].phase, TouchPhase::Moved);
}

// The stage's gesture rule: one moving finger drags, two pinch. A finger
// resting on the board while another drags must not turn the drag into a pinch.
TEST_F(TouchFixture, RestingFingerBesideAMovingOneIsADragNotAPinch) {
    std::vector<std::string> gestures;
    stage.addTouchListener([&](TouchEvent& e) {
        const auto moving = e.getTouches(stage, TouchPhase::Moved);
        if (moving.size() == 1) gestures.push_back("drag " + std::to_string(moving[0].id));
        if (moving.size() == 2) gestures.push_back("pinch");
    });
    touches.touchBegin(1, 110, 110);
    touches.touchBegin(2, 190, 110);
    frame();
    touches.touchMove(2, 200, 110);  // finger 1 rests
    frame();
    touches.touchMove(2, 210, 110);
    touches.touchMove(1, 110, 110);  // a report of the same spot is no movement
    frame();
    touches.touchMove(1, 100, 110);
    touches.touchMove(2, 220, 110);
    frame();
    EXPECT_EQ(gestures, (std::vector<std::string>{"drag 2", "drag 2", "pinch"}));
}

TEST_F(TouchFixture, PhaseFilterAndFirstTouch) {
    touches.touchBegin(1, 110, 110);
    frame();
    touches.touchBegin(2, 120, 120);
    touches.touchMove(1, 115, 110);
    frame();
    ASSERT_FALSE(heard.empty());
    // The last event the stage heard holds both, one began and one moved.
    TouchEvent probe;
    stage.addTouchListener([&](TouchEvent& e) { probe = e; });
    touches.touchMove(1, 118, 110);
    touches.touchEnd(2, 120, 120);
    frame();
    EXPECT_EQ(probe.getTouches(stage).size(), 2u);
    ASSERT_EQ(probe.getTouches(stage, TouchPhase::Ended).size(), 1u);
    EXPECT_EQ(probe.getTouches(stage, TouchPhase::Ended)[0].id, 2);
    ASSERT_NE(probe.getTouch(lower, TouchPhase::Moved), nullptr);
    EXPECT_EQ(probe.getTouch(lower, TouchPhase::Moved)->id, 1);
    EXPECT_EQ(probe.getTouch(upper), nullptr);
    EXPECT_EQ(probe.getTouch(lower, TouchPhase::Began), nullptr);
}

TEST_F(TouchFixture, QuickTapInOneFrameIsTwoEventsInOrder) {
    touches.touchBegin(0, 110, 110);
    touches.touchEnd(0, 110, 110);
    frame();
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[0].own.at(0).phase, TouchPhase::Began);
    EXPECT_EQ(heard[3].own.at(0).phase, TouchPhase::Ended);
}

TEST_F(TouchFixture, ManyMotionsInOneFrameAreOneMove) {
    touches.touchBegin(0, 110, 110);
    frame();
    heard.clear();
    for (int i = 1; i <= 5; ++i) touches.touchMove(0, 110.0f + i, 110);
    frame();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].own.at(0).global, (Point{115, 110}));
    EXPECT_EQ(heard[0].own.at(0).previousGlobal, (Point{110, 110}));
}

TEST_F(TouchFixture, StopPropagationKeepsParentsOut) {
    upper.addTouchListener([](TouchEvent& e) { e.stopPropagation(); });
    touches.touchBegin(0, 170, 150);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"upper"}));
}

TEST_F(TouchFixture, ListenerDestroyingItsTargetDoesNotBreakDelivery) {
    auto doomed = std::make_unique<Quad>(50, 50);
    doomed->setPosition(200, 0);
    board.addChild(*doomed);
    doomed->addTouchListener([&](TouchEvent&) { doomed.reset(); });
    touches.touchBegin(0, 310, 110);
    frame();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(order(), (std::vector<std::string>{"board", "stage"}));  // the parents still hear it
    heard.clear();
    touches.touchMove(0, 320, 120);
    touches.touchEnd(0, 320, 120);
    frame();  // the touch has no target any more; nothing is told, nothing crashes
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(touches.activeTouchCount(), 0);
}

TEST_F(TouchFixture, ListenerRemovingAnObjectMidChain) {
    // The board takes itself off the stage while handling a touch: the stage
    // still hears this change (the chain was taken first), not the next.
    board.addTouchListener([&](TouchEvent&) { board.removeFromParent(); });
    touches.touchBegin(0, 110, 110);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"lower", "board", "stage"}));
    heard.clear();
    touches.touchEnd(0, 110, 110);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"lower", "board"}));
}

TEST_F(TouchFixture, DoubleTapCountsWithinTimeAndDistance) {
    std::vector<int> counts;
    lower.addTouchListener([&](TouchEvent& e) {
        if (const Touch* t = e.getTouch(lower, TouchPhase::Began)) counts.push_back(t->tapCount);
    });
    touches.touchBegin(0, 110, 110);
    touches.touchEnd(0, 110, 110);
    frame();
    touches.touchBegin(0, 115, 112);
    touches.touchEnd(0, 115, 112);
    frame();
    touches.advanceTime(0.5);  // too late for a third
    touches.touchBegin(0, 115, 112);
    frame();
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

TEST_F(TouchFixture, CancelAllCancelsEveryTouchWhereItIsAndNeverEndsOne) {
    touches.touchBegin(1, 110, 110);
    frame();
    touches.touchMove(1, 120, 110);
    touches.touchBegin(2, 190, 110);  // still queued when focus goes
    touches.cancelAll();
    frame();
    EXPECT_EQ(touches.activeTouchCount(), 0);
    int cancelled = 0, ended = 0;
    for (const Heard& h : heard) {
        if (h.who == "lower" || h.who == "upper") {
            for (const Touch& t : h.own) {
                cancelled += t.phase == TouchPhase::Cancelled;
                ended += t.phase == TouchPhase::Ended;
            }
        }
    }
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(ended, 0);
    const Touch* last = heard.back().own.empty() ? nullptr : &heard.back().own.back();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->global, (Point{190, 110}));
}

// A button presses when a touch that began on it ends on it. A finger resting
// on it when the app loses focus (or goes to the background, or switches to
// fullscreen) must not press it, nor count towards a double tap.
TEST_F(TouchFixture, CancelledTouchOnAButtonDoesNotPressIt) {
    int presses = 0;
    std::vector<int> tapCounts;
    upper.addTouchListener([&](TouchEvent& e) {
        if (const Touch* t = e.getTouch(upper, TouchPhase::Began)) tapCounts.push_back(t->tapCount);
        const Touch* t = e.getTouch(upper, TouchPhase::Ended);
        if (t && upper.hitTest(t->getLocation(upper)) != nullptr) ++presses;
    });
    touches.touchBegin(0, 190, 110);
    frame();
    touches.cancelAll();
    frame();
    touches.cancelAll();  // nothing left to cancel
    frame();
    EXPECT_EQ(presses, 0);
    touches.touchBegin(0, 190, 110);
    touches.touchEnd(0, 190, 110);
    frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(tapCounts, (std::vector<int>{1, 1}));  // the cancelled touch was no first tap
}

TEST_F(TouchFixture, UnknownMovesAndEndsAreIgnoredAndRepeatedBeginRestarts) {
    touches.touchMove(7, 1, 1);
    touches.touchEnd(8, 1, 1);
    frame();
    EXPECT_TRUE(heard.empty());
    touches.touchBegin(0, 110, 110);
    touches.touchBegin(0, 190, 110);  // the release of the first was lost
    frame();
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard[0].who, "lower");
    EXPECT_EQ(heard[3].who, "lower");  // where it lifted is unknown: cancelled
    EXPECT_EQ(heard[3].own.at(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(touches.activeTouch(0)->target, &upper);
}

TEST(TouchProcessor, WithoutRootTouchesGoNowhere) {
    engine::TouchProcessor touches;
    touches.touchBegin(0, 1, 1);
    touches.advanceTime(0.1);
    ASSERT_NE(touches.activeTouch(0), nullptr);
    EXPECT_EQ(touches.activeTouch(0)->target, nullptr);
}

}  // namespace
