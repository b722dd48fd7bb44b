// Tween stepping: delay, easing, repetitions, yo-yo and the callbacks.
#include "engine/anim/Tween.h"

#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame times summed in floating point land a hair short of round figures
// (30 x 1/60 s < 0.5 s); a tween due within this much counts as done.
constexpr double kTimeEpsilon = 1e-9;
constexpr double kMinDuration = 1e-4;
// A long stall of a fast repeating tween is not replayed cycle by cycle.
constexpr int kMaxCyclesPerAdvance = 1000;

// Negative, NaN and infinite times from callers become harmless ones.
double sanitised(double seconds, double fallback) { return std::isfinite(seconds) && seconds > 0 ? seconds : fallback; }

}  // namespace

Tween::Tween(DisplayObject* target, double seconds, TweenOptions options)
    : target_(target),
      options_(std::move(options)),
      curve_(Transitions::get(options_.transition)),
      totalTime_(std::max(sanitised(seconds, kMinDuration), kMinDuration)),
      currentTime_(-sanitised(options_.delay, 0.0)),
      repeatCount_(std::max(options_.repeatCount, 0)) {
    if (target_) targetLife_ = target_->lifetimeToken();
    channels_.reserve(2);  // most tweens move or scale: two channels in one allocation
}

bool Tween::targetAlive() const { return target_ == nullptr || !targetLife_.expired(); }

void Tween::animate(TweenProperty property, float endValue) {
    if (!target_) return;
    Channel c;
    c.property = property;
    c.end = endValue;
    channels_.push_back(std::move(c));
}

void Tween::animate(std::function<float()> getter, std::function<void(float)> setter, float endValue) {
    if (!getter || !setter) return;
    Channel c;
    c.get = std::move(getter);
    c.set = std::move(setter);
    c.end = endValue;
    channels_.push_back(std::move(c));
}

float Tween::read(const Channel& c) const {
    if (c.get) return c.get();
    const DisplayObject& t = *target_;
    switch (c.property) {
    case TweenProperty::X: return t.x();
    case TweenProperty::Y: return t.y();
    case TweenProperty::ScaleX: return t.scaleX();
    case TweenProperty::ScaleY: return t.scaleY();
    case TweenProperty::Alpha: return t.alpha();
    case TweenProperty::Rotation: return t.rotation();
    case TweenProperty::PivotX: return t.pivotX();
    case TweenProperty::PivotY: return t.pivotY();
    }
    return 0.0f;
}

void Tween::write(const Channel& c, float value) {
    if (c.set) {
        c.set(value);
        return;
    }
    DisplayObject& t = *target_;
    switch (c.property) {
    case TweenProperty::X: t.setX(value); break;
    case TweenProperty::Y: t.setY(value); break;
    case TweenProperty::ScaleX: t.setScaleX(value); break;
    case TweenProperty::ScaleY: t.setScaleY(value); break;
    case TweenProperty::Alpha: t.setAlpha(value); break;
    case TweenProperty::Rotation: t.setRotation(value); break;
    case TweenProperty::PivotX: t.setPivot(value, t.pivotY()); break;
    case TweenProperty::PivotY: t.setPivot(t.pivotX(), value); break;
    }
}

void Tween::moveTo(float x, float y) {
    animate(TweenProperty::X, x);
    animate(TweenProperty::Y, y);
}

void Tween::scaleTo(float scale) {
    animate(TweenProperty::ScaleX, scale);
    animate(TweenProperty::ScaleY, scale);
}

void Tween::fadeTo(float alpha) { animate(TweenProperty::Alpha, alpha); }

void Tween::rotateTo(float radians) { animate(TweenProperty::Rotation, radians); }

float Tween::progress() const {
    if (currentTime_ <= 0) return 0.0f;
    return static_cast<float>(std::min(currentTime_ / totalTime_, 1.0));
}

void Tween::advanceTime(double seconds) {
    if (isFinished()) return;
    if (!targetAlive()) {
        markFinished();
        return;
    }
    double remaining = seconds;
    for (int cycles = 0; remaining > 0 && !isFinished() && cycles < kMaxCyclesPerAdvance; ++cycles) {
        remaining = step(remaining);
    }
}

double Tween::step(double seconds) {
    const double previous = currentTime_;
    const double rest = totalTime_ - currentTime_;
    const double carry = seconds > rest + kTimeEpsilon ? seconds - rest : 0.0;
    currentTime_ += seconds;
    if (currentTime_ <= 0) return 0.0;  // the delay is still running
    if (currentTime_ >= totalTime_ - kTimeEpsilon) currentTime_ = totalTime_;

    if (cycle_ < 0) {
        cycle_ = 0;
        if (options_.onStart) options_.onStart();
        if (isFinished() || !targetAlive()) {
            markFinished();
            return 0.0;
        }
    }

    applyValues();
    if (options_.onUpdate) options_.onUpdate();
    // A callback may have removed this tween or destroyed its target.
    if (isFinished() || !targetAlive()) {
        markFinished();
        return 0.0;
    }

    if (previous < totalTime_ && currentTime_ >= totalTime_) {
        if (repeatCount_ == 0 || repeatCount_ > 1) {
            if (repeatCount_ > 1) --repeatCount_;
            ++cycle_;
            currentTime_ = -sanitised(options_.repeatDelay, 0.0);
            if (options_.onRepeat) options_.onRepeat();
            if (isFinished() || !targetAlive()) {
                markFinished();
                return 0.0;
            }
        } else {
            // Finished before onComplete so that the callback may start a new
            // tween on the same object or clear the juggler.
            markFinished();
            if (options_.onComplete) options_.onComplete();
            return 0.0;
        }
    }
    return carry;
}

void Tween::applyValues() {
    const bool backwards = options_.reverse && (cycle_ % 2 == 1);
    const float ratio = static_cast<float>(currentTime_ / totalTime_);
    const float eased = curve_(backwards ? 1.0f - ratio : ratio);
    for (Channel& c : channels_) {
        if (!c.captured) {
            c.start = read(c);
            c.captured = true;
        }
        // The curve's ends land exactly on the end values, whatever the rounding.
        float value = eased == 1.0f ? c.end : eased == 0.0f ? c.start : c.start + (c.end - c.start) * eased;
        if (options_.roundToInt) value = std::round(value);
        write(c, value);
    }
}

}  // namespace engine
