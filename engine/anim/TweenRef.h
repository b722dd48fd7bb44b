// A handle to a tween in a juggler: chain the properties to animate, stop it.
#pragma once

#include "engine/anim/Tween.h"

#include <functional>
#include <memory>

namespace engine {

// Returned by Juggler::tween. Every call returns the handle again, so that
//   auto t = juggler.tween(tile, 0.5, {.transition = "linear"}).moveTo(x, y).fadeTo(1);
// keeps a handle. Calls on an empty or finished handle do nothing.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    TweenRef moveTo(float x, float y) const;
    TweenRef scaleTo(float scale) const;
    TweenRef fadeTo(float alpha) const;
    TweenRef rotateTo(float radians) const;
    TweenRef animate(TweenProperty property, float endValue) const;
    // Any float property, through a getter read when the tween starts and a setter.
    TweenRef animate(std::function<float()> getter, std::function<void(float)> setter, float endValue) const;

    bool isActive() const;
    explicit operator bool() const { return isActive(); }
    // Stops the tween where it is; no further callbacks.
    void stop();
    Tween* get() const { return tween_.lock().get(); }

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
