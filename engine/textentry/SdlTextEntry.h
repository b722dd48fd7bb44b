// The desktop text entry: SDL text-input events, delivered by the frame loop.
#pragma once

#include <string>

#include "engine/textentry/TextEntry.h"

union SDL_Event;

namespace engine {

class SdlTextEntry : public TextEntry {
public:
    // Takes text-input, composition and editing-key events while active; true
    // when the event was used (the app then does not treat it as a key press).
    bool handleEvent(const SDL_Event& event) { return deliver(*this, event); }

    // The same for any text entry (the app holds a TextEntry&, which is a
    // double in headless runs). Enter submits, Escape cancels, Backspace,
    // Delete, Left, Right, Home and End edit, Ctrl+V and Shift+Insert paste;
    // Android's back key cancels like Escape.
    static bool deliver(TextEntry& entry, const SDL_Event& event);

    std::string clipboardText() const override;

protected:
    void showKeyboard() override;
    void hideKeyboard() override;
};

}  // namespace engine
