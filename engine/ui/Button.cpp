// Button states, touch tracking and the focus ring.
#include "engine/ui/Button.h"

#include <memory>

#include "engine/input/TouchEvent.h"
#include "engine/render/RenderContext.h"

namespace engine {

// Follows one touch from press to release and turns it into a callback, a visual state and a
// scaled skin. onTouch claims a touch by id, track updates the down state as it moves and settles
// the outcome when it ends, and setDown shrinks or restores the skin and calls stateChanged.
// Keyboard activation skips the touch steps and goes straight to press.
Button::Button() {
    skin_ = &addOwnedChild(std::make_unique<Container>());
    addTouchListener([this](TouchEvent& event) { onTouch(event); });
}

Button::~Button() = default;

void Button::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) {
        // Forgetting the touch means its later end presses nothing, even if the button is enabled
        // again before the finger lifts.
        touchId_ = -1;
        down_ = false;
        skin_->setScale(1);
        skin_->setPivot(0, 0);
        skin_->setPosition(0, 0);
        if (focused_) setFocused(false);
    }
    stateChanged();
}

void Button::setScaleWhenDown(float scale) { scaleWhenDown_ = scale > 0 ? scale : 1.0f; }

bool Button::canFocus() const { return enabled_ && visible() && touchable(); }

void Button::setFocused(bool on) {
    if (on == focused_) return;
    focused_ = on;
    setRequiresRedraw();
}

bool Button::activate() {
    if (!enabled_) return false;
    press();
    return true;
}

void Button::onTouch(TouchEvent& event) {
    if (!enabled_) return;
    if (touchId_ < 0) {
        if (const Touch* began = event.getTouch(*this, TouchPhase::Began)) {
            // Set before setDown, which measures pressBounds_ only while a touch holds the button.
            touchId_ = began->id;
            setDown(true);
        }
        return;
    }
    for (const Touch& t : event.getTouches(*this)) {
        if (t.id == touchId_) {
            // This may run the press callback, which may destroy the button, so nothing may follow
            // it but the return.
            track(t);
            return;
        }
    }
}

void Button::track(const Touch& touch) {
    if (touch.phase == TouchPhase::Moved) {
        setDown(inside(touch.global));
        return;
    }
    if (!isTouchOver(touch.phase)) return;
    // Ended presses when it lifts inside; a cancelled touch (taken away, not lifted) never does.
    const bool pressed = touch.phase == TouchPhase::Ended && inside(touch.global);
    touchId_ = -1;
    setDown(false);
    if (pressed) press();
}

bool Button::inside(Point global) const {
    const Point local = globalToLocal(global);
    if (const std::vector<Point>* polygon = hitPolygon()) return pointInPolygon(local, *polygon);
    return pressBounds_.contains(local);
}

void Button::setDown(bool down) {
    // The face is measured at full size, so shrinking the skin does not shrink the area in which a
    // release counts. Sliding out and back in measures it again.
    if (!down_ && down && touchId_ >= 0 && skin_->scaleX() == 1.0f) {
        pressBounds_ = faceBounds();
    }
    if (down == down_) return;
    down_ = down;
    if (scaleWhenDown_ != 1.0f) {
        if (down) {
            // Shrink around the centre of what is drawn.
            const Rect b = skin_->getBounds(skin_);
            const float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
            // With pivot and position at the same point, that point stays still: a skin spanning x
            // 0 to 100 at scale 0.9 spans 5 to 95.
            skin_->setPivot(cx, cy);
            skin_->setPosition(cx, cy);
            skin_->setScale(scaleWhenDown_);
        } else {
            skin_->setScale(1);
            skin_->setPivot(0, 0);
            skin_->setPosition(0, 0);
        }
    }
    stateChanged();
}

void Button::press() {
    // A copy: the callback may destroy this button, and with it onPress_.
    auto onPress = onPress_;
    if (onPress) onPress();
}

void Button::render(RenderContext& ctx) const {
    Container::render(ctx);
    if (!focused_) return;
    const Rect b = faceBounds();
    if (b.width <= 0 || b.height <= 0) return;
    const float g = focusGap, t = focusThickness;
    const Rect outer{b.x - g - t, b.y - g - t, b.width + 2 * (g + t), b.height + 2 * (g + t)};
    const Rect uv{0, 0, 1, 1};
    ctx.addQuad(nullptr, {outer.x, outer.y, outer.width, t}, uv, focusColor, false);
    ctx.addQuad(nullptr, {outer.x, outer.y + outer.height - t, outer.width, t}, uv, focusColor, false);
    // The side strips fit between the top and bottom ones, so the corners are not drawn twice: a
    // 100 by 40 face with gap and thickness 3 has a 112 by 52 outline and sides 46 tall.
    ctx.addQuad(nullptr, {outer.x, outer.y + t, t, outer.height - 2 * t}, uv, focusColor, false);
    ctx.addQuad(nullptr, {outer.x + outer.width - t, outer.y + t, t, outer.height - 2 * t}, uv, focusColor, false);
}

}  // namespace engine
