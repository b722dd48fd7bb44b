// What a control offers keyboard navigation: taking focus and being activated from the keyboard.
#pragma once

namespace engine {

class DisplayObject;

// Buttons and text inputs implement this so a FocusGroup can walk them.
class Focusable {
public:
    virtual ~Focusable() = default;

    // False while the control cannot take focus (disabled, hidden).
    virtual bool canFocus() const = 0;
    virtual bool focused() const = 0;
    virtual void setFocused(bool on) = 0;
    // Enter or Space on the focused control; false when it did nothing.
    virtual bool activate() = 0;
    // The control on the display list, so a group can tell when it is gone.
    virtual DisplayObject& focusObject() = 0;
};

}  // namespace engine
