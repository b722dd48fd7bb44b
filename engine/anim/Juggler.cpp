// Stepping the animation clock safely while callbacks change it.
#include "engine/anim/Juggler.h"

#include "engine/anim/FrameCallback.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Juggler::advanceTime(double seconds) {
    if (advancing_) {
        log("Juggler::advanceTime called from inside a juggler callback; ignored");
        return;
    }
    if (!(seconds > 0)) return;  // zero, negative and NaN frames change nothing
    advancing_ = true;
    elapsed_ += seconds;
    // Objects added by callbacks land past `count` and wait for the next step.
    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Animatable> object = objects_[i];  // alive through its callbacks
        if (!object || object->isFinished()) continue;
        object->advanceTime(seconds);
    }
    std::erase_if(objects_, [](const std::shared_ptr<Animatable>& o) { return !o || o->isFinished(); });
    std::erase_if(frameCallbacks_, [](const FrameEntry& e) { return e.callback.expired(); });
    advancing_ = false;
}

TweenRef Juggler::tween(DisplayObject& target, double seconds, TweenOptions options) {
    auto t = std::make_shared<Tween>(&target, seconds, std::move(options));
    objects_.push_back(t);
    return TweenRef(t);
}

TweenRef Juggler::tween(double seconds, TweenOptions options) {
    auto t = std::make_shared<Tween>(nullptr, seconds, std::move(options));
    objects_.push_back(t);
    return TweenRef(t);
}

CallHandle Juggler::delayCall(double seconds, std::function<void()> action) {
    auto c = std::make_shared<DelayedCall>(seconds, std::move(action), 1);
    objects_.push_back(c);
    return CallHandle(c);
}

CallHandle Juggler::repeatCall(double interval, std::function<void()> action, int repeatCount) {
    auto c = std::make_shared<DelayedCall>(interval, std::move(action), repeatCount);
    objects_.push_back(c);
    return CallHandle(c);
}

void Juggler::remove(const TweenRef& tween) { removeObject(tween.get()); }

void Juggler::remove(const CallHandle& call) { removeObject(call.get()); }

void Juggler::removeObject(const Animatable* object) {
    if (!object) return;
    for (auto& o : objects_) {
        if (o.get() == object) {
            o->cancel();
            // The slot is only nulled here; erasing waits for the end of a
            // step so that an advancing loop never sees the vector shift.
            if (!advancing_) o.reset();
        }
    }
    if (!advancing_) std::erase(objects_, nullptr);
}

void Juggler::removeTweens(const DisplayObject& target) {
    for (auto& o : objects_) {
        auto* t = dynamic_cast<Tween*>(o.get());
        if (t && t->target() == &target) t->cancel();
    }
    if (!advancing_) std::erase_if(objects_, [](const std::shared_ptr<Animatable>& o) { return !o || o->isFinished(); });
}

bool Juggler::containsTweens(const DisplayObject& target) const {
    return std::any_of(objects_.begin(), objects_.end(), [&](const std::shared_ptr<Animatable>& o) {
        auto* t = dynamic_cast<Tween*>(o.get());
        return t && !t->isFinished() && t->target() == &target && t->targetAlive();
    });
}

void Juggler::purge() {
    for (auto& o : objects_) {
        if (o) o->cancel();
    }
    frameCallbacks_.clear();
    if (!advancing_) objects_.clear();
}

int Juggler::addFrameCallback(std::function<void(double)> callback) {
    auto c = std::make_shared<FrameCallback>(std::move(callback));
    objects_.push_back(c);
    const int id = nextFrameId_++;
    frameCallbacks_.push_back(FrameEntry{id, c});
    return id;
}

void Juggler::removeFrameCallback(int id) {
    for (auto& e : frameCallbacks_) {
        if (e.id != id) continue;
        if (auto c = e.callback.lock()) removeObject(c.get());
        e.callback.reset();
    }
    if (!advancing_) std::erase_if(frameCallbacks_, [](const FrameEntry& e) { return e.callback.expired(); });
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (object && !object->isFinished()) objects_.push_back(std::move(object));
}

int Juggler::size() const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(),
                                          [](const std::shared_ptr<Animatable>& o) { return o && !o->isFinished(); }));
}

}  // namespace engine
