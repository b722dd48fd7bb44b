// StripScroller: drag within the slack, then the carry and the settling tween.
#include "game/ui/StripScroller.h"

#include <algorithm>

#include "engine/app/OwnerScope.h"
#include "engine/display/Container.h"
#include "engine/input/TouchEvent.h"

namespace quiblo {

// Moves a strip sideways under a touch and, on release, carries it on and tweens it into its
// settle bounds. The window's listener sends moves to moved(), which marks a direction, and the
// end of a touch to ended(), which uses that mark to choose between a carry and a tap. The window,
// strip and scope are held by reference, so they must outlive the scroller.
StripScroller::StripScroller(engine::Container& window, engine::DisplayObject& strip, engine::OwnerScope& scope,
                             StripBounds bounds, std::function<void(const engine::Touch&)> onTap)
    : window_(window), strip_(strip), scope_(scope), bounds_(bounds), onTap_(std::move(onTap)) {
    listener_ = window_.addTouchListener([this](engine::TouchEvent& event) { onTouch(event); });
}

StripScroller::~StripScroller() { window_.removeTouchListener(listener_); }

void StripScroller::onTouch(engine::TouchEvent& event) {
    event.stopPropagation();
    // A copy: a tap may lead the owner to close the panel, and with it this scroller.
    const std::vector<engine::Touch> touches = event.getTouches(window_);
    for (const engine::Touch& t : touches) {
        if (t.phase == engine::TouchPhase::Moved) {
            moved(t);
        } else if (engine::isTouchOver(t.phase)) {
            // Returns at once, because the tap inside ended() may have destroyed this object.
            ended(t);
            return;
        }
    }
}

void StripScroller::moved(const engine::Touch& touch) {
    const double dx = touch.movement(window_).x;
    const double x = strip_.x();
    double proposed = x;
    if (dx < 0) {
        direction_ = -1;
        proposed = x + dx > bounds_.dragMin ? x + dx : bounds_.dragMin;
    } else if (dx > 0) {
        direction_ = 1;
        proposed = x < bounds_.dragMax ? x + dx : bounds_.dragMax;
    }
    // A step that would reach or cross an end is dropped, not shortened: with dragMin -100, x -95
    // and dx -10, the strip stays at -95, yet the direction is marked.
    if (proposed != x && proposed > bounds_.dragMin && proposed < bounds_.dragMax) {
        settle_.stop();
        strip_.setX(static_cast<float>(proposed));
    }
}

void StripScroller::ended(const engine::Touch& touch) {
    const int direction = direction_;
    direction_ = 0;
    const double x = strip_.x();
    double target = x + direction * CARRY;
    target = std::min(target, bounds_.settleMax);
    // Applied last, so settleMin wins if the two bounds cross. From -300 going left, the target
    // -500 becomes -400 when settleMin is -400.
    target = std::max(target, bounds_.settleMin);
    if (target != x) {
        settle_ = scope_.tween(strip_, SETTLE_SECONDS, {.transition = "linear"}).moveTo(static_cast<float>(target),
                                                                                      strip_.y());
    }
    // Last: the owner may drop the panel, and this scroller with it.
    if (direction == 0 && touch.phase == engine::TouchPhase::Ended && onTap_) {
        // Calls a copy, since destroying the scroller would destroy onTap_ while it is running.
        auto tap = onTap_;
        tap(touch);
    }
}

}  // namespace quiblo
