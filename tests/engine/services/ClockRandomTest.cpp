// The clock and random services and their doubles.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/random/ScriptedRandom.h"
#include "engine/random/SeededRandom.h"
#include "engine/clock/SystemClock.h"
#include "engine/clock/VirtualClock.h"

namespace engine {
namespace {

// Pins down how time and random numbers behave, for the real services and for the doubles other
// tests rely on. The virtual clock moves only forward and only by calls, and its local date is
// carried along by the same milliseconds. Scripted numbers come out as given and count any draw
// past their end, while seeded ones must be repeatable and evenly spread. Each test builds its own
// objects, so none depends on another or on an installed runtime service.
TEST(VirtualClock, MovesOnlyWhenToldToTheMillisecond) {
    VirtualClock clock;
    EXPECT_EQ(clock.millisSinceStart(), 0);
    clock.advanceMillis(1);
    clock.advanceMillis(999);
    EXPECT_EQ(clock.millisSinceStart(), 1000);
    clock.advanceMillis(-50);  // never backwards
    // A target behind the current time is ignored as well: 10 is less than 1000, so the clock
    // stays at 1000.
    clock.setMillis(10);
    EXPECT_EQ(clock.millisSinceStart(), 1000);
    clock.setMillis(1234);
    EXPECT_EQ(clock.millisSinceStart(), 1234);
}

TEST(VirtualClock, LocalTimeFollowsTheMillisecondClock) {
    VirtualClock clock;
    clock.setLocalNow(2026, 12, 31, 23, 59, 59);
    LocalDateTime before = clock.localNow();
    EXPECT_EQ(before.year, 2026);
    EXPECT_EQ(before.weekday, 4);  // a Thursday
    // One millisecond short of a full second must not show yet. The next one completes 1000 and
    // rolls second, minute, hour, day, month and year over together.
    clock.advanceMillis(999);
    EXPECT_EQ(clock.localNow().second, 59);
    clock.advanceMillis(1);
    LocalDateTime after = clock.localNow();
    EXPECT_EQ(after.year, 2027);
    EXPECT_EQ(after.month, 1);
    EXPECT_EQ(after.day, 1);
    EXPECT_EQ(after.hour, 0);
    EXPECT_EQ(after.second, 0);
    // Weekdays count from 0 for Sunday, so the Thursday before is 4 and this Friday is 5.
    EXPECT_EQ(after.weekday, 5);
    EXPECT_EQ(after.epochMillis - before.epochMillis, 1000);
}

// 2028 is a leap year, so one day after 28 February is the 29th and only the second day reaches 1
// March.
TEST(VirtualClock, CrossesLeapDayAndMonthEnds) {
    VirtualClock clock;
    clock.setLocalNow(2028, 2, 28, 12, 0, 0);
    clock.advanceMillis(24LL * 3600 * 1000);
    EXPECT_EQ(clock.localNow().month, 2);
    EXPECT_EQ(clock.localNow().day, 29);
    clock.advanceMillis(24LL * 3600 * 1000);
    EXPECT_EQ(clock.localNow().month, 3);
    EXPECT_EQ(clock.localNow().day, 1);
}

TEST(SystemClock, MillisNeverGoBackwardsAndLocalTimeIsSane) {
    SystemClock clock;
    int64_t previous = clock.millisSinceStart();
    EXPECT_GE(previous, 0);
    for (int i = 0; i < 1000; ++i) {
        int64_t now = clock.millisSinceStart();
        // Equal readings are allowed, since many turns of this loop fit into one millisecond.
        ASSERT_GE(now, previous);
        previous = now;
    }
    LocalDateTime now = clock.localNow();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.weekday, 0);
    EXPECT_LE(now.weekday, 6);
}

TEST(ScriptedRandom, ValuesComeOutExactlyInOrder) {
    ScriptedRandom random({0.5, 0.0, 0.999, 0.25});
    // Pushed values queue up behind those given to the constructor.
    random.push(0.125);
    std::vector<double> seen;
    while (!random.exhausted()) seen.push_back(random.next());
    EXPECT_EQ(seen, (std::vector<double>{0.5, 0.0, 0.999, 0.25, 0.125}));
    EXPECT_EQ(random.consumed(), 5u);
    EXPECT_EQ(random.overConsumed(), 0u);
}

TEST(ScriptedRandom, AskingPastTheEndIsReportedNotHidden) {
    ScriptedRandom random({0.75});
    random.next();
    // Capturing starts after the only scripted value is taken, so the two lines come from the two
    // draws past the end: each one is logged, and each answers 0.0.
    LogCapture log;
    EXPECT_EQ(random.next(), 0.0);
    EXPECT_EQ(random.next(), 0.0);
    EXPECT_EQ(random.overConsumed(), 2u);
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_TRUE(log.contains("used up"));
}

TEST(SeededRandom, SameSeedSameSequenceAlwaysInUnitInterval) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        double x = a.next();
        ASSERT_EQ(x, b.next());
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // Once a difference is found, c is no longer drawn from and falls behind; one difference
        // is all the test needs.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(SeededRandom, IsEvenlySpread) {
    SeededRandom random(7);
    constexpr int kSamples = 200000;
    constexpr int kBins = 10;
    int bins[kBins] = {};
    double sum = 0;
    for (int i = 0; i < kSamples; ++i) {
        double x = random.next();
        sum += x;
        // A value of 0.37 lands in bin 3. The clamp keeps the index at 9 or below, so even a 1.0
        // could not write past the array.
        ++bins[std::min(kBins - 1, static_cast<int>(x * kBins))];
    }
    // The mean of 200000 even draws strays by about 0.00065, so this tolerance is more than seven
    // times the usual error.
    EXPECT_NEAR(sum / kSamples, 0.5, 0.005);
    double chi2 = 0;
    // Each bin should hold 20000 draws; one holding 20200 adds 200 * 200 / 20000 = 2 to the sum.
    for (int n : bins) chi2 += std::pow(n - kSamples / kBins, 2) / (kSamples / kBins);
    EXPECT_LT(chi2, 27.9);  // 9 degrees of freedom, p = 0.001
}

// Some generators stay stuck when their whole state is zero, so two draws in a row must differ.
TEST(SeededRandom, ZeroSeedIsUsable) {
    SeededRandom random(0);
    double first = random.next();
    EXPECT_NE(first, random.next());
}

}  // namespace
}  // namespace engine
