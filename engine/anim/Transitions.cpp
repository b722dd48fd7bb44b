// The easing curves, and their lookup by name in the current runtime.
#include "engine/anim/Transitions.h"

#include "engine/runtime/Runtime.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Turns a progress ratio into an eased one with curves that hold no state and, up to rounding,
// keep 0 at 0 and 1 at 1. The back, elastic and bounce "out" forms are their "in" forms turned
// round, and the in-out forms play two curves one after the other through combined(). Lookup and
// registration by name keep nothing here, so their answer depends on which runtime is current at
// the call.
constexpr float kBackOvershoot = 1.70158f;

// Joins an "in" curve for the first half and an "out" curve for the second.
float combined(float (*first)(float), float (*second)(float), float t) {
    // Each half runs its curve over a full 0..1 at half height: with easeIn, t = 0.25 gives 0.5 *
    // 0.5^3 = 0.0625.
    if (t < 0.5f) return 0.5f * first(t * 2.0f);
    return 0.5f * second(t * 2.0f - 1.0f) + 0.5f;
}

}  // namespace

Transitions::Function Transitions::get(const std::string& name) { return Runtime::current().transitions().get(name); }

bool Transitions::has(const std::string& name) { return Runtime::current().transitions().has(name); }

void Transitions::registerTransition(const std::string& name, Function curve) {
    Runtime::current().transitions().add(name, std::move(curve));
}

float Transitions::linear(float t) { return t; }

float Transitions::easeIn(float t) { return t * t * t; }

float Transitions::easeOut(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float Transitions::easeInOut(float t) { return combined(&easeIn, &easeOut, t); }

float Transitions::easeOutIn(float t) { return combined(&easeOut, &easeIn, t); }

// Dips below 0 before it rises: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
float Transitions::easeInBack(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

float Transitions::easeOutBack(float t) {
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

float Transitions::easeInOutBack(float t) { return combined(&easeInBack, &easeOutBack, t); }

float Transitions::easeInElastic(float t) {
    // The formula alone would leave about -0.0005 at t = 0, so the ends are returned as they are.
    if (t == 0.0f || t == 1.0f) return t;
    const float p = 0.3f;
    const float s = p / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * std::numbers::pi_v<float>) / p);
}

float Transitions::easeOutElastic(float t) {
    if (t == 0.0f || t == 1.0f) return t;
    const float p = 0.3f;
    const float s = p / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * std::numbers::pi_v<float>) / p) + 1.0f;
}

float Transitions::easeInOutElastic(float t) { return combined(&easeInElastic, &easeOutElastic, t); }

float Transitions::easeInBounce(float t) { return 1.0f - easeOutBounce(1.0f - t); }

float Transitions::easeOutBounce(float t) {
    const float s = 7.5625f;
    const float p = 2.75f;
    // As 2.75^2 = 7.5625, this arc reaches 1 at t = 1 / 2.75; the later ones dip to 0.75, 0.9375
    // and 0.984375 and come back to 1.
    if (t < 1.0f / p) return s * t * t;
    if (t < 2.0f / p) {
        t -= 1.5f / p;
        return s * t * t + 0.75f;
    }
    if (t < 2.5f / p) {
        t -= 2.25f / p;
        return s * t * t + 0.9375f;
    }
    t -= 2.625f / p;
    return s * t * t + 0.984375f;
}

float Transitions::easeInOutBounce(float t) { return combined(&easeInBounce, &easeOutBounce, t); }

}  // namespace engine
