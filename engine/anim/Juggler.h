// The animation clock: advances tweens, delayed calls and frame callbacks.
#pragma once

#include "engine/anim/Animatable.h"
#include "engine/anim/CallHandle.h"
#include "engine/anim/TweenOptions.h"
#include "engine/anim/TweenRef.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class DisplayObject;

// Advanced once per frame by the frame loop (times in seconds). Everything it
// holds is stepped in the order it was added. Callbacks may add or remove
// anything, the juggler included: what is added during a step starts on the
// next one; what is removed is not stepped again, even later in the same step.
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

    void remove(const TweenRef& tween);
    void remove(const CallHandle& call);
    void removeTweens(const DisplayObject& target);
    bool containsTweens(const DisplayObject& target) const;
    // Drops everything: tweens, calls and frame callbacks.
    void purge();

    int addFrameCallback(std::function<void(double)> callback);
    void removeFrameCallback(int id);

    // Adds any animatable the caller made; the juggler shares ownership.
    void add(std::shared_ptr<Animatable> object);
    // Live objects (finished ones are dropped at the end of a step).
    int size() const;

private:
    struct FrameEntry {
        int id;
        std::weak_ptr<Animatable> callback;
    };

    void removeObject(const Animatable* object);

    std::vector<std::shared_ptr<Animatable>> objects_;
    std::vector<FrameEntry> frameCallbacks_;
    int nextFrameId_ = 1;
    double elapsed_ = 0.0;
    bool advancing_ = false;
};

}  // namespace engine
