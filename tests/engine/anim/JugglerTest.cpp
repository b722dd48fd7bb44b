// Tweens on the animation clock: values per frame, delay, repeat, reverse, callbacks, removal.
#include "engine/anim/Juggler.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::DisplayObject;
using engine::Juggler;
using engine::Property;

// Steps tweens with chosen frame lengths and compares property values, callback counts and the
// number of entries left in the juggler. Time moves only through advanceTime(), so each expected
// value can be worked out by hand; a tween given no transition is expected to run linearly. Later
// tests change the juggler while it is stepping: callbacks destroy targets, remove tweens, purge
// or add new ones, and the entries that follow in the same frame must respect that. Tweens are
// mostly released, so that they end by themselves, by removal or with their target and not through
// a dropped handle.
TEST(Tween, MovesLinearlyAndCompletesOnTheLastFrame) {
    Juggler juggler;
    DisplayObject obj;
    int completed = 0;
    juggler.tween(obj, 1.0, {.transition = "linear", .onComplete = [&] { ++completed; }}).moveTo(100, -40).release();
    const float xs[] = {25, 50, 75, 100};
    for (float x : xs) {
        // Checked before each step, so a completion that comes a frame early is caught as well as
        // a missing one.
        EXPECT_EQ(completed, 0);
        juggler.advanceTime(0.25);
        EXPECT_FLOAT_EQ(obj.x(), x);
    }
    EXPECT_FLOAT_EQ(obj.y(), -40);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(juggler.size(), 0);
    // A further frame shows that the finished tween does not complete a second time.
    juggler.advanceTime(0.25);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, CompletesOnTheExpectedFrameDespiteRounding) {
    // 30 frames of 1/60 s sum to a hair under 0.5 s in floating point.
    Juggler juggler;
    DisplayObject obj;
    // No frame has this number, so a tween that never completes also fails the check.
    int completedAt = -1;
    int frame = 0;
    juggler.tween(obj, 0.5, {.onComplete = [&] { completedAt = frame; }}).fadeTo(0.0f).release();
    for (frame = 1; frame <= 40; ++frame) juggler.advanceTime(1.0 / 60.0);
    EXPECT_EQ(completedAt, 30);
    EXPECT_FLOAT_EQ(obj.alpha(), 0.0f);
}

TEST(Tween, StartValueIsTakenWhenTheDelayEnds) {
    Juggler juggler;
    DisplayObject obj;
    int started = 0;
    juggler.tween(obj, 1.0, {.delay = 0.5, .onStart = [&] { ++started; }}).animate(Property::X, 100).release();
    juggler.advanceTime(0.25);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(obj.x(), 0);
    obj.setX(50);  // moved by someone else while the tween waits
    // The delay is now used up exactly, with no time left for the tween itself, so onStart has not
    // run yet.
    juggler.advanceTime(0.25);
    EXPECT_EQ(started, 0);
    juggler.advanceTime(0.5);
    EXPECT_EQ(started, 1);
    // Halfway from 50 to 100. A start value read when the tween was created would give 50 here.
    EXPECT_FLOAT_EQ(obj.x(), 75);
    juggler.advanceTime(0.5);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(obj.x(), 100);
}

struct RepeatCase {
    const char* label;
    // Total number of runs, not extra ones; 0 repeats without end.
    int repeatCount;
    bool reverse;
    std::vector<float> xsEveryHalfSecond;  // tween of 1 s from 0 to 100
    // onRepeat counts the passages from one run to the next, so three runs give 2. The endless
    // case gives 5 after 5 s, as the frame that ends a run already reports the repeat.
    int repeats;
    bool completes;
};

class TweenRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(TweenRepeat, ValuesPerFrame) {
    const RepeatCase& c = GetParam();
    Juggler juggler;
    DisplayObject obj;
    int repeats = 0, completes = 0;
    juggler.tween(obj, 1.0,
                  {.repeatCount = c.repeatCount,
                   .reverse = c.reverse,
                   .onRepeat = [&] { ++repeats; },
                   .onComplete = [&] { ++completes; }})
        .animate(Property::X, 100).release();
    // A frame that lands exactly on the end of a run shows the end value, not the start of the
    // next. In "three" the frame at 1.0 s therefore reads 100 and the one at 1.5 s reads 50; the
    // extra last step shows that the value stays put after completion.
    for (size_t i = 0; i < c.xsEveryHalfSecond.size(); ++i) {
        juggler.advanceTime(0.5);
        EXPECT_FLOAT_EQ(obj.x(), c.xsEveryHalfSecond[i]) << c.label << " step " << i;
    }
    EXPECT_EQ(repeats, c.repeats) << c.label;
    EXPECT_EQ(completes, c.completes ? 1 : 0) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenRepeat,
    ::testing::Values(RepeatCase{"once", 1, false, {50, 100, 100}, 0, true},
                      RepeatCase{"three", 3, false, {50, 100, 50, 100, 50, 100, 100}, 2, true},
                      RepeatCase{"yoyo", 3, true, {50, 100, 50, 0, 50, 100, 100}, 2, true},
                      RepeatCase{"forever", 0, true, {50, 100, 50, 0, 50, 100, 50, 0, 50, 100}, 5, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Tween, LongFrameCarriesOverIntoTheNextRepetition) {
    Juggler juggler;
    DisplayObject obj;
    int repeats = 0;
    juggler.tween(obj, 1.0, {.repeatCount = 3, .reverse = true, .onRepeat = [&] { ++repeats; }})
        .animate(Property::X, 100).release();
    // Passes the run ends at 1.0 and 2.0 s in a single frame, so onRepeat must be called twice and
    // the remaining 0.25 s goes into the third run.
    juggler.advanceTime(2.25);
    EXPECT_EQ(repeats, 2);
    EXPECT_FLOAT_EQ(obj.x(), 25);  // a quarter into the third (forward) run
}

TEST(Tween, RepeatDelayHoldsBetweenRuns) {
    Juggler juggler;
    DisplayObject obj;
    juggler.tween(obj, 1.0, {.repeatCount = 2, .repeatDelay = 0.5}).animate(Property::X, 100).release();
    juggler.advanceTime(1.0);
    EXPECT_FLOAT_EQ(obj.x(), 100);
    juggler.advanceTime(0.25);
    EXPECT_FLOAT_EQ(obj.x(), 100);  // waiting
    // The first run ends at 1.0 s and the hold at 1.5 s. This frame ends at 2.0 s, thus 0.25 s
    // finish the hold and 0.5 s go into the second run.
    juggler.advanceTime(0.75);
    EXPECT_FLOAT_EQ(obj.x(), 50);
}

TEST(Tween, EasingIsAppliedToTheRatio) {
    Juggler juggler;
    DisplayObject obj;
    juggler.tween(obj, 1.0, {.transition = "easeOutBounce"}).animate(Property::Y, 200).release();
    juggler.advanceTime(0.5);
    EXPECT_NEAR(obj.y(), 200 * 0.765625f, 1e-3f);
}

TEST(Tween, AnimatesEveryNamedPropertyAndSetters) {
    Juggler juggler;
    DisplayObject obj;
    float custom = 10;
    // The chained calls all add to one tween. Halfway, scale goes from 1 to 2, alpha from 1 to
    // 0.75, rotation from 0 to 0.5 and the custom value from 10 to 15.
    juggler.tween(obj, 1.0)
        .scaleTo(3)
        .animate(Property::Alpha, 0.5f)
        .rotateTo(1.0f)
        .animate([&] { return custom; }, [&](float v) { custom = v; }, 20).release();
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(obj.scaleX(), 2);
    EXPECT_FLOAT_EQ(obj.scaleY(), 2);
    EXPECT_FLOAT_EQ(obj.alpha(), 0.75f);
    EXPECT_FLOAT_EQ(obj.rotation(), 0.5f);
    EXPECT_FLOAT_EQ(custom, 15);
}

TEST(Tween, TargetlessTweenDrivesASetterAndRounds) {
    Juggler juggler;
    float value = 0;
    int updates = 0;
    juggler.tween(2.0, {.roundToInt = true, .onUpdate = [&] { ++updates; }})
        .animate([&] { return value; }, [&](float v) { value = v; }, 9).release();
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(value, 2);  // 2.25 rounded
    juggler.advanceTime(1.5);
    EXPECT_FLOAT_EQ(value, 9);
    // One update for each frame stepped, the completing one included.
    EXPECT_EQ(updates, 2);
}

TEST(Tween, HandleChainsAndStops) {
    Juggler juggler;
    DisplayObject obj;
    int completed = 0;
    auto t = juggler.tween(obj, 1.0, {.onComplete = [&] { ++completed; }}).moveTo(100, 100);
    EXPECT_TRUE(t.isActive());
    juggler.advanceTime(0.5);
    t.stop();
    EXPECT_FALSE(t.isActive());
    // Long enough to have finished the tween. The property stays where stop() left it, neither
    // rolled back nor moved to its end.
    juggler.advanceTime(1.0);
    EXPECT_FLOAT_EQ(obj.x(), 50);
    EXPECT_EQ(completed, 0);
    // An empty or finished handle is harmless.
    t.moveTo(1, 1).fadeTo(0);
    engine::TweenRef empty;
    juggler.remove(empty);
    EXPECT_FALSE(empty);
}

TEST(Juggler, RemoveTweensOfOneObjectLeavesOthers) {
    Juggler juggler;
    DisplayObject a, b;
    juggler.tween(a, 1.0).animate(Property::X, 100).release();
    juggler.tween(a, 1.0).animate(Property::Y, 100).release();
    juggler.tween(b, 1.0).animate(Property::X, 100).release();
    auto call = juggler.delayCall(0.75, [] {});
    juggler.advanceTime(0.5);
    EXPECT_TRUE(juggler.containsTweens(a));
    juggler.removeTweens(a);
    EXPECT_FALSE(juggler.containsTweens(a));
    // Brings the time to 1.0 s: the tween of b finishes and the 0.75 s call falls due, while both
    // tweens of a stay at their halfway values.
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(a.x(), 50);
    EXPECT_FLOAT_EQ(a.y(), 50);
    EXPECT_FLOAT_EQ(b.x(), 100);
    EXPECT_FALSE(call.isActive());  // delayed calls are not tweens of `a`; this one simply ran
}

TEST(Juggler, DestroyedTargetNeverLeavesADanglingTween) {
    Juggler juggler;
    auto obj = std::make_unique<DisplayObject>();
    int completed = 0;
    // With the handle released, only the death of the target can end this tween before its time.
    juggler.tween(*obj, 1.0, {.onComplete = [&] { ++completed; }}).moveTo(10, 10).release();
    juggler.advanceTime(0.5);
    const DisplayObject* raw = obj.get();
    obj.reset();
    juggler.advanceTime(0.5);  // under ASan a touch of freed memory fails here
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(juggler.size(), 0);
    (void)raw;
}

TEST(Juggler, TargetDestroyedByAnEarlierCallbackInTheSameFrame) {
    Juggler juggler;
    auto obj = std::make_unique<DisplayObject>();
    // Added before the tween, so it runs first in the step; the tween's target disappears when the
    // step has already begun.
    juggler.delayCall(0.1, [&] { obj.reset(); }).release();
    juggler.tween(*obj, 1.0).moveTo(10, 10).release();
    juggler.advanceTime(0.2);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(juggler.size(), 0);
}

TEST(Juggler, TweenWhoseOwnUpdateDestroysTheTarget) {
    Juggler juggler;
    auto obj = std::make_unique<DisplayObject>();
    int completed = 0;
    juggler.tween(*obj, 0.5, {.onUpdate = [&] { obj.reset(); }, .onComplete = [&] { ++completed; }}).moveTo(1, 1).release();
    // The frame is longer than the tween, so completion would be due in the same step. Losing the
    // target in onUpdate must suppress onComplete.
    juggler.advanceTime(1.0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(juggler.size(), 0);
}

TEST(Juggler, OnCompleteMayChainANewTweenOnTheSameObject) {
    Juggler juggler;
    DisplayObject obj;
    juggler.tween(obj, 1.0, {.onComplete = [&] {
        juggler.removeTweens(obj);  // must not cancel the one about to be made
        juggler.tween(obj, 1.0).animate(Property::X, 0).release();
    }}).animate(Property::X, 100).release();
    // The new tween is added during this step and not advanced by it, so x still shows the end
    // value of the first.
    juggler.advanceTime(1.0);
    EXPECT_FLOAT_EQ(obj.x(), 100);
    EXPECT_TRUE(juggler.containsTweens(obj));
    juggler.advanceTime(0.5);  // the new tween starts on the frame after it was made
    EXPECT_FLOAT_EQ(obj.x(), 50);
}

TEST(Juggler, CallbackRemovingALaterTweenStopsItThisFrame) {
    Juggler juggler;
    DisplayObject obj;
    // Empty until the tween below is assigned; the frame callback reads it through the reference
    // only when the juggler steps.
    engine::TweenRef later;
    juggler.addFrameCallback([&](double) { juggler.remove(later); }).release();
    later = juggler.tween(obj, 1.0).animate(Property::X, 100);
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(obj.x(), 0);
    EXPECT_EQ(juggler.size(), 1);  // only the frame callback
}

TEST(Juggler, UpdateThatRemovesItsOwnTweenGetsNoCompletion) {
    Juggler juggler;
    DisplayObject obj;
    int completed = 0;
    juggler.tween(obj, 0.5, {.onUpdate = [&] { juggler.removeTweens(obj); }, .onComplete = [&] { ++completed; }})
        .animate(Property::X, 100).release();
    juggler.advanceTime(0.5);
    // The end value is written before onUpdate runs, so the removal stops onComplete but not the
    // final position.
    EXPECT_FLOAT_EQ(obj.x(), 100);
    EXPECT_EQ(completed, 0);
}

TEST(Juggler, PurgeFromACallbackStopsEverything) {
    Juggler juggler;
    DisplayObject obj;
    int calls = 0;
    // First in order, so the purge comes before the second call and the tween have had their turn,
    // although both would act in this frame.
    juggler.delayCall(0.1, [&] { juggler.purge(); }).release();
    juggler.delayCall(0.1, [&] { ++calls; }).release();
    juggler.tween(obj, 1.0).animate(Property::X, 100).release();
    juggler.advanceTime(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(obj.x(), 0);
    EXPECT_EQ(juggler.size(), 0);
}

TEST(Juggler, ReentrantAdvanceIsIgnoredAndLogged) {
    // Created before the step so that it catches the line logged by the refused call.
    engine::LogCapture log;
    Juggler juggler;
    int frames = 0;
    juggler.addFrameCallback([&](double) {
        ++frames;
        juggler.advanceTime(1.0);
    }).release();
    juggler.advanceTime(0.1);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(log.lineCount(), 1);
    // Only the outer 0.1 s counts; the nested 1.0 s is dropped, and the callback is not entered
    // again.
    EXPECT_DOUBLE_EQ(juggler.elapsedTime(), 0.1);
}

TEST(Juggler, ZeroNegativeAndNanFramesChangeNothing) {
    Juggler juggler;
    DisplayObject obj;
    juggler.tween(obj, 1.0).animate(Property::X, 100).release();
    juggler.advanceTime(0.0);
    juggler.advanceTime(-1.0);
    // NaN compares false with everything, so a plain test for zero or less would let it through.
    juggler.advanceTime(std::nan(""));
    EXPECT_FLOAT_EQ(obj.x(), 0);
    EXPECT_DOUBLE_EQ(juggler.elapsedTime(), 0.0);
}

}  // namespace

namespace {

TEST(Tween, NonsenseTimesFromCallersAreHarmless) {
    engine::Juggler juggler;
    engine::DisplayObject obj;
    int done = 0;
    // An unusable duration or delay acts as zero: both tweens reach their end value and complete
    // on the first frame.
    juggler.tween(obj, std::nan(""), {.delay = -3, .onComplete = [&] { ++done; }}).animate(engine::Property::X, 10).release();
    juggler.tween(obj, -1.0, {.delay = std::nan(""), .onComplete = [&] { ++done; }}).animate(engine::Property::Y, 10).release();
    int calls = 0;
    juggler.delayCall(std::nan(""), [&] { ++calls; }).release();
    juggler.repeatCall(-5, [&] { ++calls; }, 3).release();
    juggler.advanceTime(0.1);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(obj.x(), 10);
    EXPECT_FLOAT_EQ(obj.y(), 10);
    // One from the delayed call and one from the first of the three repeats; a negative interval
    // behaves like zero.
    EXPECT_EQ(calls, 2);  // the repeating one at most once per frame
}

}  // namespace
