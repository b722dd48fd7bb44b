// The countdown of timed mode: a shrinking bar that turns red near the end and reports expiry.
#include "game/Timer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Constants.h"
#include "game/core/GameImage.h"
#include "game/core/GameJuggler.h"

namespace quiblo {

namespace {

constexpr double kBarBase = 200;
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
    const float natural = btm ? btm->height() : kSliceTop + kSliceMiddle;
    bar_ = &addOwnedChild(engine::ThreeSliceImage::fromStretchRegion(btm, engine::Direction::Vertical, kSliceTop,
                                                                     kSliceMiddle, natural));
    bar_->setSmoothing(true);
    bar_->setScale(static_cast<float>(s));
    cap_ = &addOwnedChild(std::make_unique<GameImage>(Assets::getTexture("timer-top")));
    cap_->setScale(static_cast<float>(s));
    placeBar(kBarBase + 52 * s - cap_->height() / 2);
}

Timer::~Timer() = default;

int64_t Timer::now() { return engine::services().clock().millisSinceStart(); }

void Timer::setCallback(const std::string& name, Callback fn) { callbacks_[name] = std::move(fn); }

void Timer::raise(const std::string& name, const CallbackArg& arg) {
    auto it = callbacks_.find(name);
    if (it != callbacks_.end() && it->second) it->second(arg);
}

void Timer::start() {
    if (disabled_) return;
    startStamp_ = now();
    bar_->setVisible(true);
    cap_->setVisible(true);
    if (!tick_) tick_ = juggler().addFrameCallback([this](double) { tick(); });
}

void Timer::stop() {
    tick_.cancel();
    if (value_ == 1) {
        bar_->setVisible(false);
        cap_->setVisible(false);
    }
}

void Timer::resume() {
    if (disabled_) return;
    startStamp_ = now() - static_cast<int64_t>(std::llround(length_ * value_));
    if (!tick_) tick_ = juggler().addFrameCallback([this](double) { tick(); });
}

void Timer::reset(bool autoStart) {
    value_ = 0;
    if (loop_) startStamp_ = now();
    warning_ = false;
    barTexture_ = "timer-btm";
    bar_->setTexture(Assets::getTexture("timer-btm"));
    cap_->setTexture(Assets::getTexture("timer-top"));
    raise("warning", std::monostate{});
    updateDisplay();
    if (autoStart) start();
}

void Timer::bump() {
    startStamp_ += static_cast<int64_t>(std::llround(length_ * 0.5));
    startStamp_ = std::min(startStamp_, now());
    updateDisplay();
}

void Timer::setValue(double v) {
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
    if (length_ <= 0) return;
    value_ = std::min(1.0, static_cast<double>(now() - startStamp_) / length_);
    if (value_ == 1) {
        if (loop_) {
            reset();
        } else {
            stop();
        }
        raise("expired", std::monostate{});
    }
    updateDisplay();
}

void Timer::placeBar(double height) {
    barHeight_ = height;
    const double s = sliceScale();
    bar_->setLength(static_cast<float>(height / s));
    bar_->setPosition(static_cast<float>(-bar_->width() / 2), static_cast<float>(-std::floor(height)));
    cap_->setPosition(static_cast<float>(-cap_->width() / 2),
                      static_cast<float>(-std::floor(height) - cap_->height() / 2));
}

void Timer::updateDisplay() {
    placeBar(std::floor(kBarBase * (1 - value_)) + 49 * sliceScale());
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
    raise("warning", on ? CallbackArg{true} : CallbackArg{std::monostate{}});
}

}  // namespace quiblo
