// The countdown: value from the millisecond clock, the warning edge, pause and resume, bump, loop, enable.
#include "game/Timer.h"
#include "tests/game/board/BoardTestSupport.h"

namespace quiblo {
namespace {

using testing::BoardTest;

// Drives the countdown by hand: frameAfter moves the test clock and runs one frame, after which
// the timer's value is elapsed time over length, climbing from 0 to 1. Handlers installed in SetUp
// record each warning change and take a snapshot of the timer at expiry, which the tests then
// compare with worked values. TimerAtlasTest adds the generated atlas on top, so that the sizes
// and positions of the bar and cap can be measured as well.
class TimerTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Built after the base fixture and released before it in TearDown, so the timer does not
        // outlive what the base set up.
        timer = std::make_unique<Timer>(true);
        timer->setCallback("warning", [this](const CallbackArg& a) {
            // Only a bool that is true counts as "on"; a false or another kind of argument is
            // recorded as "off".
            warnings.push_back(std::holds_alternative<bool>(a) && std::get<bool>(a) ? "on" : "off");
        });
        timer->setCallback("expired", [this](const CallbackArg&) {
            ++expired;
            // Read inside the handler, because the test can otherwise see only the state after the
            // whole frame.
            valueAtExpiry = timer->getValue();
            warningAtExpiry = timer->isWarningOn();
        });
    }
    void TearDown() override {
        timer.reset();
        BoardTest::TearDown();
    }
    // Moves the clock and runs one frame.
    void frameAfter(int64_t ms) {
        // The clock has to move before the frame runs, or the frame would still compute the old
        // value.
        clock->advanceMillis(ms);
        advance(0.016);  // the countdown reads the clock, not the frame time
    }
    std::unique_ptr<Timer> timer;
    std::vector<std::string> warnings;
    int expired = 0;
    // This -1 and the true below are the opposite of what the expiry test expects, so a handler
    // that never ran cannot pass.
    double valueAtExpiry = -1;
    bool warningAtExpiry = true;
};

TEST_F(TimerTest, WarningEdge) {
    timer->setLength(20000);
    timer->reset(true);
    // reset raises a warning "off" of its own, which would otherwise stand first in the list.
    warnings.clear();
    frameAfter(13200);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.66);
    EXPECT_FALSE(timer->isWarningOn());
    EXPECT_EQ(timer->barTextureName(), "timer-btm");
    EXPECT_TRUE(warnings.empty());
    // 13200 / 20000 = 0.66 is still quiet; 20 ms more gives 0.661 and turns the warning on, so the
    // edge itself does not count as over.
    frameAfter(20);
    EXPECT_TRUE(timer->isWarningOn());
    EXPECT_EQ(timer->barTextureName(), "timer-btm-red");
    EXPECT_EQ(warnings, (std::vector<std::string>{"on"}));
}

TEST_F(TimerTest, BarHeightFollowsTheValue) {
    timer->setLength(20000);
    timer->reset(true);
    // TIMERBASESCALE 0.75: s = 0.375, 49 x s = 18.375.
    EXPECT_DOUBLE_EQ(timer->barHeight(), 218.375);
    frameAfter(10000);
    // The moving part is 200 x (1 - 0.5) = 100; the 18.375 is constant and is all that remains at
    // value 1.
    EXPECT_DOUBLE_EQ(timer->barHeight(), 118.375);
    timer->stop();
    timer->setValue(1);
    EXPECT_DOUBLE_EQ(timer->barHeight(), 18.375);
}

TEST_F(TimerTest, PauseAndResumeKeepTheValue) {
    timer->setLength(20000);
    timer->reset(true);
    frameAfter(10000);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.5);
    timer->pause();
    EXPECT_FALSE(timer->running());
    frameAfter(10000);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.5);
    timer->resume();
    // A frame with no time passed makes the timer compute its value again, which would show the
    // 10000 ms spent paused if they were counted.
    frameAfter(0);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.5);
    frameAfter(2000);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.6);
}

TEST_F(TimerTest, BumpGivesHalfALengthButNeverMoreThanFull) {
    timer->setLength(20000);
    timer->reset(true);
    frameAfter(16000);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.8);
    timer->bump();
    frameAfter(0);
    // Half a length is 0.5 of the value: 0.8 - 0.5 = 0.3.
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.3);
    timer->bump();
    frameAfter(0);
    // 0.3 - 0.5 would be -0.2; the value is held at 0, a full bar.
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.0);
}

TEST_F(TimerTest, LoopingTimerExpiresWithValueBackAtZeroAndWarningOff) {
    timer->setLength(20000);
    timer->reset(true);
    frameAfter(15000);
    ASSERT_TRUE(timer->isWarningOn());
    // 15000 + 5000 reaches the length exactly, which is enough to expire.
    frameAfter(5000);
    EXPECT_EQ(expired, 1);
    EXPECT_DOUBLE_EQ(valueAtExpiry, 0.0);
    EXPECT_FALSE(warningAtExpiry);
    EXPECT_TRUE(timer->running());
}

TEST_F(TimerTest, NonLoopingTimerStopsAndHidesAtExpiry) {
    Timer once(false);
    int fired = 0;
    once.setCallback("expired", [&](const CallbackArg&) { ++fired; });
    once.setLength(1000);
    once.start();
    frameAfter(1500);
    EXPECT_EQ(fired, 1);
    // 1500 ms of 1000 would be 1.5; the value stops at 1.
    EXPECT_DOUBLE_EQ(once.getValue(), 1.0);
    EXPECT_FALSE(once.running());
    EXPECT_FALSE(once.bar().visible());
    // A second overshoot shows that the stopped timer does not fire again.
    frameAfter(1500);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ResetRaisesWarningOffEvenWhenAlreadyOff) {
    timer->reset();
    EXPECT_EQ(warnings, (std::vector<std::string>{"off"}));
}

TEST_F(TimerTest, DisabledTimerRefusesToRunUntilEnabled) {
    timer->setLength(20000);
    timer->disable();
    EXPECT_FALSE(timer->visible());
    timer->start();
    timer->resume();
    EXPECT_FALSE(timer->running());
    // These 5000 ms pass while disabled and must not count: only the later 1000 / 20000 = 0.05
    // does.
    frameAfter(5000);
    timer->enable();
    EXPECT_TRUE(timer->visible());
    EXPECT_TRUE(timer->running());
    frameAfter(1000);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.05);  // a fresh countdown from enable
}

TEST_F(TimerTest, StartTwiceTicksOnce) {
    timer->setLength(20000);
    timer->start();
    timer->start();
    frameAfter(1000);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.05);
    // One stop has to end the countdown even after two starts.
    timer->stop();
    EXPECT_FALSE(timer->running());
}

TEST_F(TimerTest, SetValueHoldsOnlyWhileStopped) {
    timer->setLength(20000);
    timer->reset(true);
    timer->stop();
    timer->setValue(0.8);
    // 0.8 is past the 0.66 edge, and the flag follows at once, with no frame in between.
    EXPECT_TRUE(timer->isWarningOn());
    frameAfter(1000);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.8);
}

}  // namespace
}  // namespace quiblo

#include "engine/core/Log.h"

namespace quiblo {
namespace {

class TimerAtlasTest : public TimerTest {
protected:
    void SetUp() override {
        TimerTest::SetUp();
        // The inherited timer already exists at this point, so the tests that measure the bar
        // build their own Timer once the atlas is loaded.
        atlas = std::make_unique<testing::GeneratedAtlas>();
        ASSERT_TRUE(atlas->loaded());
    }
    void TearDown() override {
        atlas.reset();
        TimerTest::TearDown();
    }
    std::unique_ptr<testing::GeneratedAtlas> atlas;
};

TEST_F(TimerAtlasTest, BarAndCapLayout) {
    Timer t(true);
    t.setLength(20000);
    t.reset(true);
    frameAfter(15000);  // value 0.75: red; floor(200 x 0.25) + 49 x 0.375
    EXPECT_DOUBLE_EQ(t.barHeight(), 68.375);
    EXPECT_NEAR(t.bar().height(), 68.375, 0.01);
    // The height keeps its fraction but the position is whole: 68.375 gives y = -68, and the cap
    // is centred on that same line.
    EXPECT_FLOAT_EQ(t.bar().y(), -68);
    // Centred horizontally; the cap sits centred on the bar's top edge.
    EXPECT_NEAR(t.bar().x() + t.bar().width() / 2, 0, 0.01);
    EXPECT_NEAR(t.cap().y() + t.cap().height() / 2, -68, 0.01);
    EXPECT_EQ(t.barTextureName(), "timer-btm-red");
}

// A layer starts with a fresh timer: the first update must not move the bar.
TEST_F(TimerAtlasTest, TheBarIsBuiltAtTheHeightItsFirstUpdateGives) {
    Timer t(true);
    EXPECT_DOUBLE_EQ(t.barHeight(), 218.375);
    EXPECT_NEAR(t.bar().height(), 218.375, 0.01);
    EXPECT_FLOAT_EQ(t.bar().y(), -218);
    // Taken before any update, so a jump of the cap in the first frame would show.
    const float capY = t.cap().y();
    t.setLength(20000);
    t.reset(true);
    frameAfter(0);
    EXPECT_DOUBLE_EQ(t.barHeight(), 218.375);
    EXPECT_FLOAT_EQ(t.bar().y(), -218);
    EXPECT_FLOAT_EQ(t.cap().y(), capY);
}

TEST_F(TimerTest, TypedHandlersAndTheirOrderAtExpiry) {
    std::vector<std::string> seen;
    timer->onWarning([&](bool on) { seen.push_back(on ? "warning on" : "warning off"); });
    timer->onExpired([&] {
        // Delivered after the tick: the countdown already starts over.
        seen.push_back("expired at " + std::to_string(timer->getValue()));
        seen.push_back(timer->isWarningOn() ? "red" : "not red");
    });
    timer->setLength(1000);
    timer->reset(true);
    frameAfter(700);
    frameAfter(300);
    // The first "off" comes from reset, "on" from 700 / 1000 = 0.7, and the second "off" precedes
    // the expiry at 1000 ms.
    EXPECT_EQ(seen, (std::vector<std::string>{"warning off", "warning on", "warning off", "expired at 0.000000",
                                              "not red"}));
}

TEST_F(TimerTest, AnUnknownNameIsLogged) {
    engine::LogCapture log;
    int calls = 0;
    timer->setCallback("expire", [&](const CallbackArg&) { ++calls; });
    EXPECT_TRUE(log.contains("Timer: no callback named \"expire\"")) << log.text();
    timer->setLength(1000);
    timer->reset(true);
    frameAfter(1000);
    // The misspelt name attached nothing and left the fixture's "expired" handler in place, so
    // that one still counts the expiry.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(expired, 1);
}

// The game's "expired" handler stops the timer and starts another layer at once.
TEST_F(TimerTest, AHandlerMayRestartTheTimerFromInsideItsTick) {
    timer->onExpired([&] {
        // Counted here because onExpired takes the place of the fixture's handler; if both ran,
        // the count would be 2.
        ++expired;
        timer->stop();
        timer->setLength(40000);
        timer->reset(true);
    });
    timer->setLength(1000);
    timer->reset(true);
    frameAfter(1000);
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(timer->running());
    // 10000 / 40000 = 0.25: the new length and start survive the rest of the tick that called the
    // handler.
    frameAfter(10000);
    EXPECT_DOUBLE_EQ(timer->getValue(), 0.25);
}

}  // namespace
}  // namespace quiblo
