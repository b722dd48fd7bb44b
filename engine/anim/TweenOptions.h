// The named options of a tween, so call sites read like sentences.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Fields are listed in the order designated initialisers must follow:
//   juggler.tween(tile, 0.5, {.transition = "easeOutBounce", .delay = 0.2, .onComplete = ...})
struct TweenOptions {
    std::string transition = "linear";
    double delay = 0.0;          // seconds before the tween starts
    int repeatCount = 1;         // how many times it plays; 0 = forever
    double repeatDelay = 0.0;    // pause between repetitions
    bool reverse = false;        // every second repetition plays backwards (yo-yo)
    bool roundToInt = false;     // animated values are rounded to whole points
    std::function<void()> onStart;     // when the delay has passed, before the first update
    std::function<void()> onUpdate;    // after every step that changed the values
    std::function<void()> onRepeat;    // at the end of every repetition but the last
    std::function<void()> onComplete;  // after the last repetition, once the tween is done
};

}  // namespace engine
