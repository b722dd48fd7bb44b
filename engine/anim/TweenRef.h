// The owning handle to a tween in a juggler: chain the properties to animate, stop it.
#pragma once

#include "engine/anim/AnimationHandle.h"
#include "engine/anim/Tween.h"

#include <functional>

namespace engine {

// Returned by Juggler::tween. Every chained call returns the handle again, so
//   auto t = juggler.tween(tile, 0.5, {.transition = "linear"}).moveTo(x, y).fadeTo(1);
// keeps one handle, and a fire-and-forget tween says so:
//   juggler.tween(tile, 0.5).moveTo(x, y).release();
// Like every animation handle it stops the tween when it is destroyed or
// overwritten. Calls on an empty or finished handle do nothing.
class [[nodiscard]] TweenRef : public AnimationHandle<Tween> {
public:
    using AnimationHandle<Tween>::AnimationHandle;

    TweenRef& moveTo(float x, float y) &;
    TweenRef& scaleTo(float scale) &;
    TweenRef& fadeTo(float alpha) &;
    TweenRef& rotateTo(float radians) &;
    TweenRef& animate(TweenProperty property, float endValue) &;
    // Any float property, through a getter read when the tween starts and a setter.
    TweenRef& animate(std::function<float()> getter, std::function<void(float)> setter, float endValue) &;

    // The same on a handle just made, so the chain can be kept or released.
    [[nodiscard]] TweenRef&& moveTo(float x, float y) && { return std::move(moveTo(x, y)); }
    [[nodiscard]] TweenRef&& scaleTo(float scale) && { return std::move(scaleTo(scale)); }
    [[nodiscard]] TweenRef&& fadeTo(float alpha) && { return std::move(fadeTo(alpha)); }
    [[nodiscard]] TweenRef&& rotateTo(float radians) && { return std::move(rotateTo(radians)); }
    [[nodiscard]] TweenRef&& animate(TweenProperty property, float endValue) && {
        return std::move(animate(property, endValue));
    }
    [[nodiscard]] TweenRef&& animate(std::function<float()> getter, std::function<void(float)> setter,
                                     float endValue) && {
        return std::move(animate(std::move(getter), std::move(setter), endValue));
    }

    // Stops the tween where it is; no further callbacks.
    void stop() { cancel(); }
};

}  // namespace engine
