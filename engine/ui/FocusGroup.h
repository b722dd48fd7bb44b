// Keyboard navigation over a panel's controls: Tab and the arrows move the focus, Enter and Space press.
#pragma once

#include <memory>
#include <vector>

#include "engine/app/KeyEvent.h"

namespace engine {

class Focusable;

// Holds controls in navigation order without owning them; a control that was
// destroyed is skipped. Tab, Right and Down move to the next control that can
// take focus, Shift+Tab, Left and Up to the previous one (wrapping around);
// Return, Keypad Enter and Space activate the focused control. Nothing has
// focus until the first move. Keys that the text entry takes while an input
// has focus never get here (the app gives them to the entry first).
class FocusGroup {
public:
    void add(Focusable& control);
    void clear();
    int size() const { return static_cast<int>(entries_.size()); }

    // True when the key was used.
    bool handleKey(const KeyEvent& key);
    void focusNext() { move(+1); }
    void focusPrevious() { move(-1); }
    void focus(Focusable& control);
    void blur();
    // The focused control, or nullptr.
    Focusable* focused() const;

private:
    struct Entry {
        Focusable* control;
        std::weak_ptr<const void> life;
    };
    bool alive(const Entry& e) const { return !e.life.expired(); }
    void move(int step);

    std::vector<Entry> entries_;
};

}  // namespace engine
