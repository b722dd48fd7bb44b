// A pressable control: up, down and disabled states, keyboard focus, and a press on release inside.
#pragma once

#include <functional>

#include "engine/display/Container.h"
#include "engine/ui/Focusable.h"

namespace engine {

class TouchEvent;
struct Touch;

// What a button shows lives in skin(), which is scaled around its centre by
// scaleWhenDown while the button is held. A press counts only when the touch
// that went down on the button ends inside it: a touch that ends outside, is
// cancelled, or ends after the button was disabled presses nothing. Only the
// first touch that went down on it counts. The press callback may destroy the
// button. A focused button draws a ring around itself; Enter or Space (through
// a FocusGroup) presses it.
class Button : public Container, public Focusable {
public:
    enum class State { Up, Down, Disabled };

    Button();
    ~Button() override;

    void setOnPress(std::function<void()> onPress) { onPress_ = std::move(onPress); }
    bool enabled() const { return enabled_; }
    // A disabled button ignores touches and keys and shows its disabled look.
    void setEnabled(bool on);
    State state() const { return !enabled_ ? State::Disabled : (down_ ? State::Down : State::Up); }

    // The skin's scale while held (1: it does not shrink).
    float scaleWhenDown() const { return scaleWhenDown_; }
    void setScaleWhenDown(float scale);

    // The focus ring: drawn this far outside the button, this thick, in this colour.
    Color focusColor = Color::rgb(0xFFD23F);
    float focusGap = 3;
    float focusThickness = 3;

    bool canFocus() const override;
    bool focused() const override { return focused_; }
    void setFocused(bool on) override;
    bool activate() override;
    DisplayObject& focusObject() override { return *this; }

    void render(RenderContext& ctx) const override;

protected:
    Container& skin() { return *skin_; }
    const Container& skin() const { return *skin_; }
    // Told after every change of state(), so a derived button can show it.
    virtual void stateChanged() {}
    // The face in the button's own space: a press must lift inside it, and the
    // focus ring goes around it. Everything drawn, unless a button says less.
    virtual Rect faceBounds() const { return getBounds(this); }

private:
    void onTouch(TouchEvent& event);
    void track(const Touch& touch);
    bool inside(Point global) const;
    void setDown(bool down);
    void press();

    Container* skin_ = nullptr;
    std::function<void()> onPress_;
    bool enabled_ = true;
    bool down_ = false;
    bool focused_ = false;
    float scaleWhenDown_ = 0.9f;
    int touchId_ = -1;  // the touch holding the button, -1 when none
    Rect pressBounds_;  // the button's bounds when it went down, before shrinking
};

}  // namespace engine
