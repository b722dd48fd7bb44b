// Sideways dragging of a strip of cards or badges inside a clipped window, with the release that carries it on and settles it.
#pragma once

#include <functional>

#include "engine/anim/TweenRef.h"

namespace engine {
class Container;
class DisplayObject;
class OwnerScope;
class TouchEvent;
struct Touch;
}  // namespace engine

namespace quiblo {

// Where the strip may go, as x positions of the strip in the window.
struct StripBounds {
    // A drag moves the strip only while it stays strictly between these (the
    // ends may overshoot the window by the drag's slack).
    double dragMin = 0;
    double dragMax = 0;
    // A release settles no further right than settleMax, then no further left than settleMin.
    double settleMax = 0;
    double settleMin = 0;
};

// Listens on `window` for touches on it or inside it. While a touch moves
// sideways the strip follows within the drag bounds and the drag's direction
// is marked (a purely vertical move marks nothing). When it ends, a touch
// that never moved sideways is handed to onTap first; then the strip is
// carried a further `carry` points in the marked direction, kept inside the
// settle bounds and tweened there over `settleSeconds`, linear. The touch
// goes no further than the window. A touch taken away (cancelled) settles the
// strip but taps nothing. Tweens run through `scope`, so none outlives the owner.
class StripScroller {
public:
    static constexpr double CARRY = 200;
    static constexpr double SETTLE_SECONDS = 0.125;

    StripScroller(engine::Container& window, engine::DisplayObject& strip, engine::OwnerScope& scope,
                  StripBounds bounds, std::function<void(const engine::Touch&)> onTap);
    ~StripScroller();
    StripScroller(const StripScroller&) = delete;
    StripScroller& operator=(const StripScroller&) = delete;

    const StripBounds& bounds() const { return bounds_; }
    // -1 while the last sideways movement went left, +1 right, 0 when none.
    int direction() const { return direction_; }

private:
    void onTouch(engine::TouchEvent& event);
    void moved(const engine::Touch& touch);
    void ended(const engine::Touch& touch);

    engine::Container& window_;
    engine::DisplayObject& strip_;
    engine::OwnerScope& scope_;
    StripBounds bounds_;
    std::function<void(const engine::Touch&)> onTap_;
    int listener_ = 0;
    int direction_ = 0;
    engine::TweenRef settle_;
};

}  // namespace quiblo
