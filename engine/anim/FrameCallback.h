// A function called once per frame with the frame's time, on the animation clock.
#pragma once

#include "engine/anim/Animatable.h"

#include <functional>

namespace engine {

class FrameCallback : public Animatable {
public:
    explicit FrameCallback(std::function<void(double)> action) : action_(std::move(action)) {}

    void advanceTime(double seconds) override {
        if (isFinished() || !action_) return;
        auto action = action_;
        action(seconds);
    }

private:
    std::function<void(double)> action_;
};

}  // namespace engine
