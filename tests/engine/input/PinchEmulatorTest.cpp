// The synthetic pinch: two touches about a centre whose distance ratio is the zoom factor.
#include "engine/display/Stage.h"
#include "engine/input/PinchEmulator.h"
#include "engine/input/TouchEvent.h"
#include "engine/input/TouchProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Point;
using engine::Touch;
using engine::TouchPhase;

// Drives the synthetic pinch through a real touch processor and measures what a stage listener
// hears. The tests call wheel(), zoom() or end(), then frame() advances the emulator and the
// processor in turn. The listener stores a distance ratio and a midpoint for each event with two
// moving touches, and adds up the touches that began and ended, which the tests then check.
float dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// What a stage pinch handler sees: the ratio of the two moving touches'
// distance now to their distance before.
class PinchFixture : public ::testing::Test {
protected:
    PinchFixture() : stage(800, 600), touches(&stage), pinch(touches) {
        stage.addTouchListener([this](engine::TouchEvent& e) {
            const std::vector<Touch> moving = e.getTouches(stage, TouchPhase::Moved);
            if (moving.size() == 2) {
                ratios.push_back(dist(moving[0].global, moving[1].global) /
                                 dist(moving[0].previousGlobal, moving[1].previousGlobal));
                centres.push_back({(moving[0].global.x + moving[1].global.x) / 2,
                                   (moving[0].global.y + moving[1].global.y) / 2});
            }
            began += static_cast<int>(e.getTouches(stage, TouchPhase::Began).size());
            ended += static_cast<int>(e.getTouches(stage, TouchPhase::Ended).size());
        });
    }
    void frame(double dt = 1.0 / 60.0) {
        // The emulator goes first, so touches it feeds in are delivered in the same frame.
        pinch.advanceTime(dt);
        touches.advanceTime(dt);
    }

    // Members are built in this order, and each of the next two is constructed from the one before
    // it.
    engine::Stage stage;
    engine::TouchProcessor touches;
    engine::PinchEmulator pinch;
    std::vector<float> ratios;
    std::vector<Point> centres;
    int began = 0, ended = 0;
};

TEST_F(PinchFixture, WheelNotchesSpreadAndCloseTheFingers) {
    pinch.wheel({300, 200}, 1);
    frame();
    EXPECT_EQ(began, 2);
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_NEAR(ratios[0], 1.1f, 1e-4f);
    EXPECT_NEAR(centres[0].x, 300, 1e-3f);
    EXPECT_NEAR(centres[0].y, 200, 1e-3f);

    pinch.wheel({300, 200}, -2);
    frame();
    ASSERT_EQ(ratios.size(), 2u);
    // Two notches back in one call multiply: 1 / (1.1 * 1.1) = 1 / 1.21, about 0.826.
    EXPECT_NEAR(ratios[1], 1.0f / 1.21f, 1e-4f);
    EXPECT_EQ(ended, 0);
}

TEST_F(PinchFixture, EndsAfterTheWheelRestsAndStartsAnewLater) {
    pinch.wheel({300, 200}, 1);
    frame();
    for (int i = 0; i < 20; ++i) frame();  // a third of a second without a notch
    EXPECT_FALSE(pinch.active());
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(touches.activeTouchCount(), 0);
    pinch.wheel({100, 100}, 1);
    frame();
    // The counter runs on across gestures: two touches from the first pinch and two from the
    // second.
    EXPECT_EQ(began, 4);
}

TEST_F(PinchFixture, LeavingTheDistanceRangeRestartsWithoutLosingTheRatio) {
    for (int i = 0; i < 40; ++i) {
        pinch.wheel({400, 300}, -1);
        frame();
    }
    ASSERT_EQ(ratios.size(), 40u);
    // Forty notches shrink the distance by 1.1^40, about 45 times, so the pinch restarts with
    // fresh touches on the way. Each frame must still report one full notch.
    for (float r : ratios) EXPECT_NEAR(r, 1.0f / 1.1f, 1e-4f);
    EXPECT_GE(pinch.distance(), pinch.minDistance);
    EXPECT_GT(began, 2);
}

TEST_F(PinchFixture, GestureZoomAndEnd) {
    pinch.zoom({10, 10}, 2.0f);
    frame();
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_NEAR(ratios[0], 2.0f, 1e-4f);
    pinch.zoom({10, 10}, 0.0f);   // nonsense factors do nothing
    pinch.zoom({10, 10}, NAN);
    pinch.end();
    frame();
    EXPECT_EQ(ratios.size(), 1u);
    EXPECT_EQ(ended, 2);
}

}  // namespace
