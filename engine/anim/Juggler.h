// The animation clock: advances tweens, delayed calls and frame callbacks.
#pragma once

#include "engine/anim/Animatable.h"
#include "engine/anim/CallHandle.h"
#include "engine/anim/FrameCallbackHandle.h"
#include "engine/anim/TweenOptions.h"
#include "engine/anim/TweenRef.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class DisplayObject;

// Advanced once per frame by the frame loop (times in seconds). Everything it
// holds is stepped in the order it was added. Callbacks may add or remove
// anything, the juggler included: what is added during a step starts on the
// next one; what is removed is not stepped again, even later in the same step.
//
// Every way in hands back an owning handle that cancels when it goes
// (release() for fire-and-forget); an OwnerScope issues them for an owner and
// cancels the lot with it. A steady frame allocates nothing, and tweens are
// indexed by target so removeTweens costs what that target has, not what the
// juggler holds.
class Juggler {
public:
    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    void advanceTime(double seconds);
    // Total time advanced so far.
    double elapsedTime() const { return elapsed_; }

    // A tween of `target`'s properties; chain moveTo / fadeTo / ... on the result.
    TweenRef tween(DisplayObject& target, double seconds, TweenOptions options = {});
    // A tween without a display object, for setter functions only.
    TweenRef tween(double seconds, TweenOptions options = {});

    CallHandle delayCall(double seconds, std::function<void()> action);
    // Calls every `interval` seconds, `repeatCount` times (0 = until removed).
    CallHandle repeatCall(double interval, std::function<void()> action, int repeatCount = 0);
    // Called every step with the step's time until the handle goes.
    FrameCallbackHandle addFrameCallback(std::function<void(double)> callback);

    // Stop what a handle holds (the same as cancelling the handle).
    void remove(const TweenRef& tween);
    void remove(const CallHandle& call);
    void remove(const FrameCallbackHandle& callback);
    void removeTweens(const DisplayObject& target);
    bool containsTweens(const DisplayObject& target) const;
    // Drops everything: tweens, calls and frame callbacks.
    void purge();

    // Adds any animatable the caller made; the juggler shares ownership.
    void add(std::shared_ptr<Animatable> object);
    // Live objects (finished ones are dropped at the end of a step).
    int size() const;

private:
    struct Entry {
        std::shared_ptr<Animatable> object;
        Tween* tween = nullptr;  // set for tweens with a target: they are in byTarget_
    };

    void append(std::shared_ptr<Animatable> object, Tween* indexedTween);
    void dropFinished();
    void unindex(Tween* tween);

    std::vector<Entry> objects_;
    std::unordered_multimap<const DisplayObject*, Tween*> byTarget_;
    double elapsed_ = 0.0;
    bool advancing_ = false;
};

}  // namespace engine
