// Delayed and repeating calls land on the right frame; handles cancel them; frame callbacks.
#include "engine/anim/Juggler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Juggler;

// Drives a Juggler by hand through frames of fixed length and checks on which of them delayed
// calls, repeating calls and frame callbacks run. Callbacks capture local counters by reference,
// so an entry written during advanceTime() carries the number of the frame being stepped. A call
// that should run on its own has its handle released; where a test cancels, it keeps the handle
// and then advances again to show that nothing more runs.
struct DelayCase {
    double delay;
    double frame;
    // Counted from 1, the first advanceTime(). A 0.25 s delay with 0.1 s frames gives 3, because
    // 0.2 falls short and 0.3 reaches it.
    int expectedFrame;
};

class DelayLandsOnFrame : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayLandsOnFrame, FiresOnceOnTheFrameThatReachesTheDelay) {
    const DelayCase& c = GetParam();
    Juggler juggler;
    std::vector<int> firedAt;
    int frame = 0;
    juggler.delayCall(c.delay, [&] { firedAt.push_back(frame); }).release();
    // Ten frames beyond the expected one, so a call that fires twice leaves a second entry and
    // fails.
    for (frame = 1; frame <= c.expectedFrame + 10; ++frame) juggler.advanceTime(c.frame);
    EXPECT_EQ(firedAt, std::vector<int>{c.expectedFrame}) << c.delay << " s at " << c.frame << " s frames";
}

INSTANTIATE_TEST_SUITE_P(Table, DelayLandsOnFrame,
                         ::testing::Values(DelayCase{0.5, 1.0 / 60.0, 30}, DelayCase{0.25, 1.0 / 60.0, 15},
                                           DelayCase{3.0, 1.0 / 60.0, 180}, DelayCase{0.5, 1.0 / 30.0, 15},
                                           DelayCase{0.25, 0.1, 3}, DelayCase{0.0, 0.1, 1}));

TEST(RepeatCall, FiresEveryIntervalThenStops) {
    Juggler juggler;
    std::vector<int> firedAt;
    int frame = 0;
    auto handle = juggler.repeatCall(0.25, [&] { firedAt.push_back(frame); }, 3);
    for (frame = 1; frame <= 20; ++frame) juggler.advanceTime(0.1);
    // Calls are due at 0.25, 0.5 and 0.75 s, reached by the frames ending at 0.3, 0.5 and 0.8 s.
    // Restarting the interval at each firing would give 3, 6, 9.
    EXPECT_EQ(firedAt, (std::vector<int>{3, 5, 8}));
    EXPECT_FALSE(handle.isActive());
}

TEST(RepeatCall, LongFrameMakesEveryCallItCovers) {
    Juggler juggler;
    int calls = 0;
    juggler.repeatCall(0.1, [&] { ++calls; }, 5).release();
    // Ten intervals fit into this frame, but the count of 5 caps the calls.
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 5);
}

TEST(RepeatCall, ForeverUntilCancelledAndZeroIntervalIsOncePerFrame) {
    Juggler juggler;
    int slow = 0, fast = 0;
    auto slowHandle = juggler.repeatCall(0.5, [&] { ++slow; });
    auto fastHandle = juggler.repeatCall(0.0, [&] { ++fast; });
    for (int i = 0; i < 20; ++i) juggler.advanceTime(0.25);
    // Twenty frames of 0.25 s make 5 s, so ten intervals of 0.5 s. The zero interval runs once per
    // frame instead of looping inside one.
    EXPECT_EQ(slow, 10);
    EXPECT_EQ(fast, 20);
    EXPECT_TRUE(slowHandle.isActive());
    slowHandle.cancel();
    juggler.remove(fastHandle);
    juggler.advanceTime(1.0);
    EXPECT_EQ(slow, 10);
    EXPECT_EQ(fast, 20);
    EXPECT_EQ(juggler.size(), 0);
}

TEST(CallHandle, CancelBeforeDueAfterDueAndFromAnEarlierCallback) {
    Juggler juggler;
    int a = 0, b = 0, c = 0;
    auto ha = juggler.delayCall(0.5, [&] { ++a; });
    auto hb = juggler.delayCall(0.2, [&] { ++b; });
    engine::CallHandle hc;
    juggler.delayCall(0.3, [&] { hc.cancel(); }).release();  // runs before hc in the same frame
    hc = juggler.delayCall(0.3, [&] { ++c; });
    ha.cancel();
    // One frame reaches every due time, so only the cancellations decide what runs.
    juggler.advanceTime(0.6);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    hb.cancel();  // already ran: nothing happens
    engine::CallHandle empty;
    empty.cancel();
    juggler.remove(empty);
    EXPECT_FALSE(empty);
}

TEST(CallHandle, OutlivesItsJuggler) {
    engine::CallHandle h;
    {
        Juggler juggler;
        h = juggler.delayCall(1.0, [] {});
        EXPECT_TRUE(h.isActive());
    }
    EXPECT_FALSE(h.isActive());
    h.cancel();
}

TEST(DelayedCall, CallScheduledFromACallRunsOnALaterFrame) {
    Juggler juggler;
    std::vector<int> order;
    int frame = 0;
    juggler.delayCall(0.1, [&] {
        order.push_back(frame * 10 + 1);
        juggler.delayCall(0.0, [&] { order.push_back(frame * 10 + 2); }).release();
    }).release();
    for (frame = 1; frame <= 3; ++frame) juggler.advanceTime(0.1);
    // Entries are frame * 10 + call: 11 is the outer call on frame 1, 22 the inner on frame 2.
    // Even with zero delay, a call added during a step waits for the next.
    EXPECT_EQ(order, (std::vector<int>{11, 22}));
}

TEST(FrameCallback, GetsEachFrameTimeUntilRemovedEvenFromItself) {
    Juggler juggler;
    std::vector<double> times;
    // Declared before the callback is made, because the callback cancels through this variable.
    engine::FrameCallbackHandle handle;
    handle = juggler.addFrameCallback([&](double dt) {
        times.push_back(dt);
        if (times.size() == 3) handle.cancel();
    });
    juggler.advanceTime(0.1);
    juggler.advanceTime(0.2);
    juggler.advanceTime(0.3);
    juggler.advanceTime(0.4);
    EXPECT_EQ(times, (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_FALSE(handle);
    handle.cancel();  // twice is harmless
    juggler.remove(handle);
    EXPECT_EQ(juggler.size(), 0);
}

TEST(Juggler, StepsEverythingInTheOrderItWasAdded) {
    Juggler juggler;
    std::vector<char> order;
    float v = 0;
    juggler.addFrameCallback([&](double) { order.push_back('f'); }).release();
    juggler.delayCall(0.1, [&] { order.push_back('d'); }).release();
    juggler.tween(1.0, {.onUpdate = [&] { order.push_back('t'); }}).animate([&] { return v; }, [&](float x) { v = x; }, 1).release();
    juggler.advanceTime(0.1);
    EXPECT_EQ(order, (std::vector<char>{'f', 'd', 't'}));
}

}  // namespace
