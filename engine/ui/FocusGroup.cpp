// Focus order, moves that skip what cannot take focus, and the keys that press.
#include "engine/ui/FocusGroup.h"

#include "engine/display/DisplayObject.h"
#include "engine/ui/Focusable.h"

namespace engine {

// Moves keyboard focus through a list of controls and presses the focused one. The focus flag
// lives in the controls, not here, so the group finds the current one by asking them. Entries
// carry a weak lifetime token, checked before the pointer is used, so a control may be destroyed
// while still listed. handleKey calls move, which picks a candidate and hands it to focus.
void FocusGroup::add(Focusable& control) { entries_.push_back({&control, control.focusObject().lifetimeToken()}); }

void FocusGroup::clear() {
    blur();
    entries_.clear();
}

Focusable* FocusGroup::focused() const {
    for (const Entry& e : entries_) {
        if (alive(e) && e.control->focused()) return e.control;
    }
    return nullptr;
}

void FocusGroup::focus(Focusable& control) {
    for (const Entry& e : entries_) {
        if (alive(e) && e.control != &control && e.control->focused()) e.control->setFocused(false);
    }
    if (control.canFocus()) control.setFocused(true);
}

void FocusGroup::blur() {
    for (const Entry& e : entries_) {
        if (alive(e) && e.control->focused()) e.control->setFocused(false);
    }
}

void FocusGroup::move(int step) {
    const int n = size();
    if (n == 0) return;
    int current = -1;
    for (int i = 0; i < n; ++i) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        if (alive(e) && e.control->focused()) current = i;
    }
    // From nothing, forward starts at the first control and backward at the last.
    int i = current < 0 ? (step > 0 ? n - 1 : 0) : current;
    for (int tries = 0; tries < n; ++tries) {
        // The added n handles negative remainders: from 0 with step -1 and 5 controls, -1 + 5
        // gives 4.
        i = ((i + step) % n + n) % n;
        const Entry& e = entries_[static_cast<size_t>(i)];
        if (alive(e) && e.control->canFocus()) {
            focus(*e.control);
            return;
        }
    }
}

bool FocusGroup::handleKey(const KeyEvent& key) {
    if (!key.pressed) return false;
    const std::string& k = key.key;
    // Shift+Tab is tested first, since the next test takes Tab with or without Shift.
    if ((k == "Tab" && key.shift) || k == "Left" || k == "Up") {
        focusPrevious();
        return true;
    }
    if (k == "Tab" || k == "Right" || k == "Down") {
        focusNext();
        return true;
    }
    if (k == "Return" || k == "Keypad Enter" || k == "Space") {
        // A held key is used up without pressing again.
        if (key.repeat) return true;
        Focusable* f = focused();
        return f != nullptr && f->activate();
    }
    return false;
}

}  // namespace engine
