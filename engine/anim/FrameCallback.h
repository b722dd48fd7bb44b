// A function called once per frame with the frame's time, on the animation clock.
#pragma once

#include "engine/anim/Animatable.h"

#include <functional>

namespace engine {

class FrameCallback : public Animatable {
public:
    explicit FrameCallback(std::function<void(double)> action) : action_(std::move(action)) {}

    // The juggler keeps this object alive while the action runs, so it is
    // called in place (a copy would allocate every frame).
    void advanceTime(double seconds) override {
        if (!isFinished() && action_) action_(seconds);
    }

private:
    std::function<void(double)> action_;
};

}  // namespace engine
