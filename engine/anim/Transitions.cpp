// The easing curves and their registry by name.
#include "engine/anim/Transitions.h"

#include "engine/core/Log.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <set>

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;

// Joins an "in" curve for the first half and an "out" curve for the second.
float combined(float (*first)(float), float (*second)(float), float t) {
    if (t < 0.5f) return 0.5f * first(t * 2.0f);
    return 0.5f * second(t * 2.0f - 1.0f) + 0.5f;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, Transitions::Function> curves;
    std::set<std::string> reportedUnknown;

    Registry() {
        curves = {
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
        };
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Transitions::Function Transitions::get(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.curves.find(name);
    if (it != r.curves.end()) return it->second;
    if (r.reportedUnknown.insert(name).second) log("unknown transition \"" + name + "\", using linear");
    return r.curves.at("linear");
}

bool Transitions::has(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.curves.count(name) != 0;
}

void Transitions::registerTransition(const std::string& name, Function curve) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (curve) r.curves[name] = std::move(curve);
}

float Transitions::linear(float t) { return t; }

float Transitions::easeIn(float t) { return t * t * t; }

float Transitions::easeOut(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float Transitions::easeInOut(float t) { return combined(&easeIn, &easeOut, t); }

float Transitions::easeOutIn(float t) { return combined(&easeOut, &easeIn, t); }

float Transitions::easeInBack(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

float Transitions::easeOutBack(float t) {
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

float Transitions::easeInOutBack(float t) { return combined(&easeInBack, &easeOutBack, t); }

float Transitions::easeInElastic(float t) {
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
