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
        std::shared_ptr<Animatable> object = objects_[i].object;  // alive through its callbacks
        if (!object || object->isFinished()) continue;
        object->advanceTime(seconds);
    }
    advancing_ = false;
    dropFinished();
}

// Compacts in place, so a step frees what finished and allocates nothing.
void Juggler::dropFinished() {
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        Entry& e = objects_[i];
        if (e.object && !e.object->isFinished()) {
            if (kept != i) objects_[kept] = std::move(e);
            ++kept;
            continue;
        }
        if (e.tween) unindex(e.tween);
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
}

void Juggler::unindex(Tween* tween) {
    auto [first, last] = byTarget_.equal_range(tween->target());
    for (auto it = first; it != last; ++it) {
        if (it->second == tween) {
            byTarget_.erase(it);
            return;
        }
    }
}

void Juggler::append(std::shared_ptr<Animatable> object, Tween* indexedTween) {
    if (indexedTween) byTarget_.emplace(indexedTween->target(), indexedTween);
    objects_.push_back(Entry{std::move(object), indexedTween});
}

TweenRef Juggler::tween(DisplayObject& target, double seconds, TweenOptions options) {
    auto t = std::make_shared<Tween>(&target, seconds, std::move(options));
    Tween* raw = t.get();
    TweenRef ref{std::weak_ptr<Tween>(t)};
    append(std::move(t), raw);
    return ref;
}

TweenRef Juggler::tween(double seconds, TweenOptions options) {
    auto t = std::make_shared<Tween>(nullptr, seconds, std::move(options));
    TweenRef ref{std::weak_ptr<Tween>(t)};
    append(std::move(t), nullptr);
    return ref;
}

CallHandle Juggler::delayCall(double seconds, std::function<void()> action) {
    return repeatCall(seconds, std::move(action), 1);
}

CallHandle Juggler::repeatCall(double interval, std::function<void()> action, int repeatCount) {
    auto c = std::make_shared<DelayedCall>(interval, std::move(action), repeatCount);
    CallHandle handle{std::weak_ptr<DelayedCall>(c)};
    append(std::move(c), nullptr);
    return handle;
}

FrameCallbackHandle Juggler::addFrameCallback(std::function<void(double)> callback) {
    auto c = std::make_shared<FrameCallback>(std::move(callback));
    FrameCallbackHandle handle{std::weak_ptr<FrameCallback>(c)};
    append(std::move(c), nullptr);
    return handle;
}

// Cancelled objects are dropped at the end of the next step; nothing is
// erased here, so an advancing loop never sees the vector shift.
void Juggler::remove(const TweenRef& tween) {
    if (Tween* t = tween.get()) t->cancel();
}

void Juggler::remove(const CallHandle& call) {
    if (DelayedCall* c = call.get()) c->cancel();
}

void Juggler::remove(const FrameCallbackHandle& callback) {
    if (FrameCallback* c = callback.get()) c->cancel();
}

void Juggler::removeTweens(const DisplayObject& target) {
    auto [first, last] = byTarget_.equal_range(&target);
    // A tween of a destroyed object at the same address is not this target's.
    for (auto it = first; it != last; ++it) {
        if (it->second->targetAlive()) it->second->cancel();
    }
}

bool Juggler::containsTweens(const DisplayObject& target) const {
    auto [first, last] = byTarget_.equal_range(&target);
    return std::any_of(first, last, [](const auto& entry) {
        const Tween* t = entry.second;
        return !t->isFinished() && t->targetAlive();
    });
}

void Juggler::purge() {
    for (Entry& e : objects_) {
        if (e.object) e.object->cancel();
    }
    if (!advancing_) dropFinished();
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object || object->isFinished()) return;
    auto* t = dynamic_cast<Tween*>(object.get());
    append(std::move(object), t && t->target() ? t : nullptr);
}

int Juggler::size() const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(),
                                          [](const Entry& e) { return e.object && !e.object->isFinished(); }));
}

}  // namespace engine
