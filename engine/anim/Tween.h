// A tween: animates properties of one display object (or any setter) over time.
#pragma once

#include "engine/anim/Animatable.h"
#include "engine/anim/TweenOptions.h"
#include "engine/anim/TweenProperty.h"
#include "engine/anim/Transitions.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class DisplayObject;

// Values move from where they are when the tween starts (after its delay) to
// the given end values along the transition curve, which is looked up once,
// when the tween is made. Made and owned by a Juggler; callers hold a TweenRef.
// If the target object is destroyed the tween stops silently at its next
// step, so it never touches freed memory. Stepping never allocates.
class Tween : public Animatable {
public:
    // `target` may be null for a tween that only drives setter functions.
    Tween(DisplayObject* target, double seconds, TweenOptions options);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    void animate(TweenProperty property, float endValue);
    void animate(std::function<float()> getter, std::function<void(float)> setter, float endValue);
    void moveTo(float x, float y);
    void scaleTo(float scale);
    void fadeTo(float alpha);
    void rotateTo(float radians);

    void advanceTime(double seconds) override;

    DisplayObject* target() const { return target_; }
    bool targetAlive() const;
    double totalTime() const { return totalTime_; }
    // Time into the current repetition; negative while a delay runs.
    double currentTime() const { return currentTime_; }
    // 0..1 through the current repetition, before easing.
    float progress() const;
    int repeatsLeft() const { return repeatCount_; }
    const TweenOptions& options() const { return options_; }

private:
    // A property of the target is read and written directly; only a custom
    // channel carries its own getter and setter.
    struct Channel {
        TweenProperty property = TweenProperty::X;
        std::function<float()> get;
        std::function<void(float)> set;
        float start = 0.0f;
        float end = 0.0f;
        bool captured = false;
    };

    // One step inside one repetition; returns the time left over past its end.
    double step(double seconds);
    void applyValues();
    float read(const Channel& c) const;
    void write(const Channel& c, float value);

    DisplayObject* target_;
    std::weak_ptr<const void> targetLife_;
    TweenOptions options_;
    Transitions::Function curve_;
    std::vector<Channel> channels_;
    double totalTime_;
    double currentTime_;
    int repeatCount_;
    int cycle_ = -1;  // -1 until started; odd cycles run backwards when reversing
};

}  // namespace engine
