// Makes a two-finger pinch out of ctrl + mouse wheel or trackpad zoom, for desktops without touch screens.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/TouchPhase.h"

namespace engine {

class TouchProcessor;

// The two synthetic fingers start `startDistance` points apart, level with
// each other and centred on the pointer, and move apart (zoom in) or together
// (zoom out) about that centre; a handler sees exactly what two real fingers
// would give. The pinch ends when no zoom has come for `idleTime` seconds,
// or at once through end().
class PinchEmulator {
public:
    static constexpr int kFirstTouchId = 1'000'001;
    static constexpr int kSecondTouchId = 1'000'002;

    explicit PinchEmulator(TouchProcessor& touches);

    // Scales the fingers' distance by `factor` (> 1 apart, < 1 together).
    void zoom(Point stageCentre, float factor);
    // One wheel step of `notches` (positive: away from the user = zoom in).
    void wheel(Point stageCentre, float notches);
    void advanceTime(double seconds);
    void end();

    bool active() const { return active_; }
    float distance() const { return distance_; }

    float startDistance = 100.0f;
    float minDistance = 20.0f;
    float maxDistance = 2000.0f;
    float factorPerNotch = 1.1f;
    double idleTime = 0.25;

private:
    void begin(Point centre);
    void place(TouchPhase phase);

    TouchProcessor& touches_;
    bool active_ = false;
    Point centre_;
    float distance_ = 0.0f;
    double idle_ = 0.0;
};

}  // namespace engine
