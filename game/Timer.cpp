// The countdown of timed mode: a shrinking bar that turns red near the end and reports expiry.
#include "game/Timer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Constants.h"
#include "game/core/GameImage.h"
#include "game/core/GameJuggler.h"

namespace quiblo {

namespace {

// Height the bar loses over a whole countdown; barHeightFor() multiplies it by the fraction still
// left, so a quarter elapsed leaves 150.
constexpr double kBarBase = 200;
// An elapsed fraction, compared strictly: with the default length of 30000 ms the red state starts
// just after 19800 ms.
constexpr double kWarningAt = 0.66;
// The bar's stretchable middle: 8 px from the top of "timer-btm", 16 px tall.
constexpr float kSliceTop = 8;
constexpr float kSliceMiddle = 16;

double sliceScale() { return Constants::TIMERBASESCALE / 2; }

engine::Juggler& juggler() { return GameJuggler::get(); }

}  // namespace

Timer::Timer(bool loopOnExpired) : loop_(loopOnExpired) {
    setTouchable(false);
    const double s = sliceScale();
    engine::TextureRef btm = Assets::getTexture("timer-btm");
    // Without a texture the natural length is 8 + 16 = 24, the fixed top plus the middle, which
    // leaves nothing for the bottom slice.
    const float natural = btm ? btm->height() : kSliceTop + kSliceMiddle;
    bar_ = &addOwnedChild(engine::ThreeSliceImage::fromStretchRegion(btm, engine::Direction::Vertical, kSliceTop,
                                                                     kSliceMiddle, natural));
    bar_->setSmoothing(true);
    bar_->setScale(static_cast<float>(s));
    cap_ = &addOwnedChild(std::make_unique<GameImage>(Assets::getTexture("timer-top")));
    cap_->setScale(static_cast<float>(s));
    // The first update must not move it: the bar starts as a full bar.
    placeBar(barHeightFor(0));
}

Timer::~Timer() { events_.discard(); }

int64_t Timer::now() { return engine::services().clock().millisSinceStart(); }

void Timer::setCallback(const std::string& name, Callback fn) {
    if (name == "warning") {
        events_.setHandler(TimerEvent::Warning, std::move(fn));
    } else if (name == "expired") {
        events_.setHandler(TimerEvent::Expired, std::move(fn));
    } else {
        engine::log("Timer: no callback named \"" + name + "\"");
    }
}

void Timer::onWarning(std::function<void(bool)> fn) {
    // An empty function clears the handler instead of being wrapped, because calling it from the
    // lambda would throw std::bad_function_call.
    if (!fn) return events_.setHandler(TimerEvent::Warning, nullptr);
    events_.setHandler(TimerEvent::Warning, [fn = std::move(fn)](const CallbackArg& a) {
        // Going off carries no bool, so get_if returns null and the handler receives false.
        const bool* on = std::get_if<bool>(&a);
        fn(on != nullptr && *on);
    });
}

void Timer::onExpired(std::function<void()> fn) {
    if (!fn) return events_.setHandler(TimerEvent::Expired, nullptr);
    events_.setHandler(TimerEvent::Expired, [fn = std::move(fn)](const CallbackArg&) { fn(); });
}

// Counts from now whatever value_ holds, so earlier progress is lost at the next tick; resume() is
// the call that keeps it. A tick callback already registered is reused, so a second start() does
// not add another.
void Timer::start() {
    if (disabled_) return;
    startStamp_ = now();
    bar_->setVisible(true);
    cap_->setVisible(true);
    if (!tick_) tick_ = juggler().addFrameCallback([this](double) { tick(); });
}

void Timer::stop() {
    tick_.cancel();
    // The exact comparison works because tick() clamps with min(1.0, ...). A timer stopped earlier
    // stays visible and keeps value_ for resume().
    if (value_ == 1) {
        bar_->setVisible(false);
        cap_->setVisible(false);
    }
}

void Timer::resume() {
    if (disabled_) return;
    // Back-dates the stamp so the next tick finds the same fraction: 0.4 of 30000 ms puts it 12000
    // ms in the past.
    startStamp_ = now() - static_cast<int64_t>(std::llround(length_ * value_));
    if (!tick_) tick_ = juggler().addFrameCallback([this](double) { tick(); });
}

void Timer::reset(bool autoStart) {
    auto events = delivery();
    value_ = 0;
    // A looping timer keeps its tick callback through the reset and needs a new stamp; otherwise
    // the next tick would expire again at once.
    if (loop_) startStamp_ = now();
    warning_ = false;
    barTexture_ = "timer-btm";
    bar_->setTexture(Assets::getTexture("timer-btm"));
    cap_->setTexture(Assets::getTexture("timer-top"));
    // Posted even when the red state was not on. As warning_ is already false and value_ is 0,
    // updateDisplay() does not post a second one.
    events_.post(TimerEvent::Warning);
    updateDisplay();
    if (autoStart) start();
}

void Timer::bump() {
    auto events = delivery();
    startStamp_ += static_cast<int64_t>(std::llround(length_ * 0.5));
    // With 10000 of 30000 ms elapsed, adding 15000 would put the stamp 5000 ms in the future; the
    // clamp makes that zero elapsed.
    startStamp_ = std::min(startStamp_, now());
    updateDisplay();
}

// Leaves startStamp_ alone, so the next tick of a running timer replaces this value; resume()
// turns it into a matching stamp.
void Timer::setValue(double v) {
    auto events = delivery();
    value_ = v;
    updateDisplay();
}

void Timer::disable() {
    disabled_ = true;
    setVisible(false);
    stop();
}

void Timer::enable() {
    disabled_ = false;
    setVisible(true);
    start();
}

void Timer::tick() {
    // Also keeps the division below from dividing by zero.
    if (length_ <= 0) return;
    auto events = delivery();
    value_ = std::min(1.0, static_cast<double>(now() - startStamp_) / length_);
    if (value_ == 1) {
        if (loop_) {
            reset();
        } else {
            stop();
        }
        // Posted after reset() or stop(), so a looping timer reports the warning going off before
        // the expiry.
        events_.post(TimerEvent::Expired);
    }
    updateDisplay();
}

void Timer::placeBar(double height) {
    barHeight_ = height;
    const double s = sliceScale();
    // The length is set before scaling, so the wanted height is divided by the scale. The negative
    // y puts the bar's bottom near the origin, and the cap is centred on its top edge.
    bar_->setLength(static_cast<float>(height / s));
    bar_->setPosition(static_cast<float>(-bar_->width() / 2), static_cast<float>(-std::floor(height)));
    cap_->setPosition(static_cast<float>(-cap_->width() / 2),
                      static_cast<float>(-std::floor(height) - cap_->height() / 2));
}

// The second term does not shrink, so a stub of the bar remains at value 1 until stop() hides it.
double Timer::barHeightFor(double value) { return std::floor(kBarBase * (1 - value)) + 49 * sliceScale(); }

void Timer::updateDisplay() {
    placeBar(barHeightFor(value_));
    // Acts only when the threshold is crossed, so textures and events change once per crossing
    // rather than every frame.
    if (!warning_ && value_ > kWarningAt) {
        setWarning(true);
    } else if (warning_ && value_ <= kWarningAt) {
        setWarning(false);
    }
}

void Timer::setWarning(bool on) {
    warning_ = on;
    barTexture_ = on ? "timer-btm-red" : "timer-btm";
    bar_->setTexture(Assets::getTexture(barTexture_));
    cap_->setTexture(Assets::getTexture(on ? "timer-top-red" : "timer-top"));
    events_.post(TimerEvent::Warning, on ? CallbackArg{true} : CallbackArg{std::monostate{}});
}

}  // namespace quiblo
