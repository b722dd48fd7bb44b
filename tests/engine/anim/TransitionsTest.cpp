// Easing curves at known points, and the fallback for an unknown name.
#include "engine/anim/Transitions.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Checks easing functions, looked up by name, against values worked out from their formulas. The
// table test passes each name and time to Transitions::apply() and compares the result, while the
// other tests cover an unknown name and a curve registered at run time. No objects are set up, as
// the calls are static.
struct EaseCase {
    const char* name;
    float t;
    float expected;
};

class TransitionValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TransitionValues, MatchesTheFormula) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(engine::Transitions::apply(c.name, c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
}

// The "In" and "Out" curves mirror each other: easeInBounce at 0.5 is 1 - 0.765625 = 0.234375, and
// easeIn and easeOut give 0.125 and 0.875.
INSTANTIATE_TEST_SUITE_P(
    KnownPoints, TransitionValues,
    ::testing::Values(
        EaseCase{"linear", 0.0f, 0.0f}, EaseCase{"linear", 0.25f, 0.25f}, EaseCase{"linear", 1.0f, 1.0f},
        // cubic in-out: 4t^3 below one half, 4(t-1)^3+1 above
        EaseCase{"easeInOut", 0.0f, 0.0f}, EaseCase{"easeInOut", 0.25f, 0.0625f},
        EaseCase{"easeInOut", 0.5f, 0.5f}, EaseCase{"easeInOut", 0.75f, 0.9375f},
        EaseCase{"easeInOut", 0.9f, 0.996f}, EaseCase{"easeInOut", 1.0f, 1.0f},
        // four parabolas; the first touches 1 at t = 1/2.75
        EaseCase{"easeOutBounce", 0.0f, 0.0f}, EaseCase{"easeOutBounce", 0.2f, 0.3025f},
        EaseCase{"easeOutBounce", 1.0f / 2.75f, 1.0f}, EaseCase{"easeOutBounce", 0.5f, 0.765625f},
        EaseCase{"easeOutBounce", 0.8f, 0.94f}, EaseCase{"easeOutBounce", 2.625f / 2.75f, 0.984375f},
        EaseCase{"easeOutBounce", 1.0f, 1.0f},
        EaseCase{"easeIn", 0.5f, 0.125f}, EaseCase{"easeOut", 0.5f, 0.875f},
        EaseCase{"easeInBounce", 0.5f, 0.234375f}, EaseCase{"easeOutBack", 1.0f, 1.0f},
        EaseCase{"easeOutElastic", 1.0f, 1.0f}));

TEST(Transitions, UnknownNameFallsBackToLinearAndLogsOnce) {
    // Has to exist before the first lookup, since only that one logs; the second lookup of the
    // same name adds no line.
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(engine::Transitions::apply("wobbly", 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(engine::Transitions::apply("wobbly", 0.6f), 0.6f);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("wobbly"));
    EXPECT_FALSE(engine::Transitions::has("wobbly"));
}

TEST(Transitions, GameCanRegisterItsOwnCurve) {
    engine::Transitions::registerTransition("square", [](float t) { return t * t; });
    EXPECT_FLOAT_EQ(engine::Transitions::apply("square", 0.5f), 0.25f);
}

}  // namespace
