// Chaining and stopping through a tween handle.
#include "engine/anim/TweenRef.h"

namespace engine {

TweenRef TweenRef::moveTo(float x, float y) const {
    if (auto t = tween_.lock()) t->moveTo(x, y);
    return *this;
}

TweenRef TweenRef::scaleTo(float scale) const {
    if (auto t = tween_.lock()) t->scaleTo(scale);
    return *this;
}

TweenRef TweenRef::fadeTo(float alpha) const {
    if (auto t = tween_.lock()) t->fadeTo(alpha);
    return *this;
}

TweenRef TweenRef::rotateTo(float radians) const {
    if (auto t = tween_.lock()) t->rotateTo(radians);
    return *this;
}

TweenRef TweenRef::animate(TweenProperty property, float endValue) const {
    if (auto t = tween_.lock()) t->animate(property, endValue);
    return *this;
}

TweenRef TweenRef::animate(std::function<float()> getter, std::function<void(float)> setter, float endValue) const {
    if (auto t = tween_.lock()) t->animate(std::move(getter), std::move(setter), endValue);
    return *this;
}

bool TweenRef::isActive() const {
    auto t = tween_.lock();
    return t && !t->isFinished();
}

void TweenRef::stop() {
    if (auto t = tween_.lock()) t->cancel();
    tween_.reset();
}

}  // namespace engine
