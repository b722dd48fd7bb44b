// The desktop text entry: SDL text-input events, delivered by the frame loop.
#pragma once

#include "engine/textentry/TextEntry.h"

union SDL_Event;

namespace engine {

class SdlTextEntry : public TextEntry {
public:
    // Takes text-input and editing-key events while active; true when the
    // event was used (the frame loop then does not treat it as a key press).
    bool handleEvent(const SDL_Event& event) { return deliver(*this, event); }

    // The same for any text entry (the frame loop holds a TextEntry&, which is a
    // double in headless runs).
    static bool deliver(TextEntry& entry, const SDL_Event& event);

protected:
    void showKeyboard() override;
    void hideKeyboard() override;
};

}  // namespace engine
