// One finger (or the mouse) on the stage: where it is, where it was, what it touched.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/TouchPhase.h"

namespace engine {

class DisplayObject;

// Positions are in stage points. `target` is the object the touch began on;
// it keeps that target while it moves and ends, wherever it goes.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point global;
    Point previousGlobal;
    DisplayObject* target = nullptr;
    int tapCount = 1;       // 2 for the second of two quick taps on one spot, ...
    double timestamp = 0;   // seconds on the touch clock when the phase was set

    Point getLocation(const DisplayObject& space) const;
    Point getPreviousLocation(const DisplayObject& space) const;
    Point movement(const DisplayObject& space) const;  // location - previous location
};

}  // namespace engine
