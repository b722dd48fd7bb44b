// Chaining through a tween handle.
#include "engine/anim/TweenRef.h"

namespace engine {

// Passes each chained call on to the tween behind the handle and returns that same handle. The
// tween is looked up afresh with lock() every time. When that yields nothing the call is skipped,
// so a chain still runs through to its end.
TweenRef& TweenRef::moveTo(float x, float y) & {
    if (auto t = lock()) t->moveTo(x, y);
    return *this;
}

TweenRef& TweenRef::scaleTo(float scale) & {
    if (auto t = lock()) t->scaleTo(scale);
    return *this;
}

TweenRef& TweenRef::fadeTo(float alpha) & {
    if (auto t = lock()) t->fadeTo(alpha);
    return *this;
}

TweenRef& TweenRef::rotateTo(float radians) & {
    if (auto t = lock()) t->rotateTo(radians);
    return *this;
}

TweenRef& TweenRef::animate(TweenProperty property, float endValue) & {
    if (auto t = lock()) t->animate(property, endValue);
    return *this;
}

TweenRef& TweenRef::animate(std::function<float()> getter, std::function<void(float)> setter, float endValue) & {
    if (auto t = lock()) t->animate(std::move(getter), std::move(setter), endValue);
    return *this;
}

}  // namespace engine
