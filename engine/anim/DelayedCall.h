// A call made after a delay, once or repeatedly, on the animation clock.
#pragma once

#include "engine/anim/Animatable.h"

#include <functional>

namespace engine {

// Calls `action` after `delay` seconds; with a repeat count (0 = forever) it
// calls again every `delay` seconds. A frame longer than the delay makes the
// calls it covers, in order (at most one per frame for a zero delay).
class DelayedCall : public Animatable {
public:
    DelayedCall(double delay, std::function<void()> action, int repeatCount = 1);

    void advanceTime(double seconds) override;

    double delay() const { return delay_; }
    double currentTime() const { return currentTime_; }
    int repeatsLeft() const { return repeatCount_; }

private:
    double delay_;
    double currentTime_ = 0.0;
    int repeatCount_;
    std::function<void()> action_;
};

}  // namespace engine
