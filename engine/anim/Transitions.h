// Easing curves for tweens, looked up by the names the game uses.
#pragma once

#include <string>

#include "engine/anim/TransitionRegistry.h"

namespace engine {

// Maps a tween's progress ratio (0..1) to an eased ratio. The curves are the
// usual display-list tween set; "easeInOut" is the cubic in-out curve:
//   t < 0.5 : 4 t^3            t >= 0.5 : 4 (t - 1)^3 + 1
// "easeOutBounce" is the classic four-parabola bounce (7.5625, 2.75).
// An unknown name logs one line and falls back to "linear". The lookups by
// name go to the current runtime's TransitionRegistry.
class Transitions {
public:
    using Function = TransitionRegistry::Function;

    static Function get(const std::string& name);
    static float apply(const std::string& name, float ratio) { return get(name)(ratio); }
    static bool has(const std::string& name);
    // Adds or replaces a curve (e.g. a game-specific one).
    static void registerTransition(const std::string& name, Function curve);

    static float linear(float t);
    static float easeIn(float t);
    static float easeOut(float t);
    static float easeInOut(float t);
    static float easeOutIn(float t);
    static float easeInBack(float t);
    static float easeOutBack(float t);
    static float easeInOutBack(float t);
    static float easeInElastic(float t);
    static float easeOutElastic(float t);
    static float easeInOutElastic(float t);
    static float easeInBounce(float t);
    static float easeOutBounce(float t);
    static float easeInOutBounce(float t);
};

}  // namespace engine
