// The countdown of timed mode: a shrinking bar that turns red near the end and reports expiry.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/anim/FrameCallbackHandle.h"
#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/ThreeSliceImage.h"
#include "game/core/Callback.h"
#include "game/core/EventQueue.h"

namespace quiblo {

// What the timer tells its owner; the names of setCallback in brackets.
enum class TimerEvent {
    Warning,  // ["warning"] the red state came on (true) or went off (by name: no argument)
    Expired,  // ["expired"] the countdown ran out
    Count
};

// Measures real time from the services' millisecond clock, not frames; a
// per-frame tick on the juggler recomputes the elapsed fraction while it runs.
// Its events are queued during a call and delivered in order when the call
// has finished (as the board's are), so a handler sees the timer settled.
class Timer : public engine::Container {
public:
    explicit Timer(bool loopOnExpired = false);
    ~Timer() override;

    void onWarning(std::function<void(bool)> fn);
    void onExpired(std::function<void()> fn);
    // By name: "warning" (true when the red state comes on; no argument when it
    // goes off) and "expired" (no argument). An unknown name is logged.
    void setCallback(const std::string& name, Callback fn);

    void setLength(int ms) { length_ = ms; }
    int length() const { return length_; }
    void start();
    void stop();
    void pause() { stop(); }
    void resume();
    void reset(bool autoStart = false);
    // The add-time boost: half a length back, never past a full bar.
    void bump();
    void setValue(double v);
    double getValue() const { return value_; }
    bool isWarningOn() const { return warning_; }
    bool disabled() const { return disabled_; }
    void disable();
    void enable();
    bool running() const { return tick_.isActive(); }

    // One frame's work; the juggler calls it while the timer runs.
    void tick();

    // The bar's drawn height and the two textures in use (for tests and layout).
    double barHeight() const { return barHeight_; }
    const engine::DisplayObject& bar() const { return *bar_; }
    const engine::DisplayObject& cap() const { return *cap_; }
    const std::string& barTextureName() const { return barTexture_; }

private:
    using Events = EventQueue<TimerEvent, static_cast<std::size_t>(TimerEvent::Count)>;

    static int64_t now();
    // The bar's height for an elapsed fraction: the one formula for building and updating it.
    static double barHeightFor(double value);
    void updateDisplay();
    void setWarning(bool on);
    void placeBar(double height);
    Events::Delivery delivery() { return Events::Delivery(events_); }

    int length_ = 30000;
    double value_ = 0;
    int64_t startStamp_ = 0;
    bool loop_ = false;
    bool warning_ = false;
    bool disabled_ = false;
    double barHeight_ = 0;
    Events events_;
    engine::FrameCallbackHandle tick_;

    // Sliced vertically: a fixed top, a stretched middle, a fixed bottom.
    engine::ThreeSliceImage* bar_ = nullptr;
    engine::Image* cap_ = nullptr;
    std::string barTexture_ = "timer-btm";
};

}  // namespace quiblo
