// The standard easing curves by name, and the lookup that falls back to linear.
#include "engine/anim/TransitionRegistry.h"

#include "engine/anim/Transitions.h"
#include "engine/core/Log.h"

namespace engine {

// Fills a name-to-curve map with the built-in easing functions, which add() can extend or
// overwrite and get() reads. One mutex guards the map, so lookups and additions may come from
// different threads.
TransitionRegistry::TransitionRegistry()
    : curves_{
          {"linear", &Transitions::linear},
          {"easeIn", &Transitions::easeIn},
          {"easeOut", &Transitions::easeOut},
          {"easeInOut", &Transitions::easeInOut},
          {"easeOutIn", &Transitions::easeOutIn},
          {"easeInBack", &Transitions::easeInBack},
          {"easeOutBack", &Transitions::easeOutBack},
          {"easeInOutBack", &Transitions::easeInOutBack},
          {"easeInElastic", &Transitions::easeInElastic},
          {"easeOutElastic", &Transitions::easeOutElastic},
          {"easeInOutElastic", &Transitions::easeInOutElastic},
          {"easeInBounce", &Transitions::easeInBounce},
          {"easeOutBounce", &Transitions::easeOutBounce},
          {"easeInOutBounce", &Transitions::easeInOutBounce},
      } {}

TransitionRegistry::Function TransitionRegistry::get(const std::string& name) const {
    {
        std::lock_guard lock(mutex_);
        const auto it = curves_.find(name);
        // The copy to return is made before the lock is released, so a later add() cannot disturb
        // it.
        if (it != curves_.end()) return it->second;
    }
    // Logged after the lock is gone, so the mutex is not held during log output.
    logOnce("unknown transition \"" + name + "\", using linear");
    // This is the built-in curve, even if add() has replaced the entry named "linear".
    return &Transitions::linear;
}

bool TransitionRegistry::has(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return curves_.count(name) != 0;
}

void TransitionRegistry::add(const std::string& name, Function curve) {
    // A stored empty function would be found by get() and throw when called.
    if (!curve) return;
    std::lock_guard lock(mutex_);
    curves_[name] = std::move(curve);
}

}  // namespace engine
