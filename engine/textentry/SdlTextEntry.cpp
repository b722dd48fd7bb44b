// The desktop text entry over SDL's text-input events and clipboard.
#include "engine/textentry/SdlTextEntry.h"

#include <SDL.h>

namespace engine {
namespace {

// Translates SDL events into calls on a TextEntry and reports whether they were used. deliver
// ignores events while the entry is inactive, passes text and compositions straight on, and sends
// key presses here to become edits, caret moves, submit or cancel. The clipboard and keyboard
// overrides touch SDL only once its video subsystem is up; before that the clipboard reads as
// empty and the keyboard calls do nothing.
bool deliverKey(TextEntry& entry, const SDL_Keysym& key) {
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    switch (key.sym) {
        case SDLK_BACKSPACE: entry.backspace(); return true;
        case SDLK_DELETE: entry.deleteForward(); return true;
        case SDLK_LEFT: entry.moveLeft(); return true;
        case SDLK_RIGHT: entry.moveRight(); return true;
        case SDLK_HOME: entry.moveHome(); return true;
        case SDLK_END: entry.moveEnd(); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: entry.submit(); return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // Android's back key closes the keyboard first
            entry.cancel();
            return true;
        case SDLK_INSERT:
            if (shift) entry.paste();
            return shift;
        case SDLK_v:
            if (ctrl) entry.paste();
            return true;
        // The range is codes 32 to 126, so Tab (9) and the function keys, whose codes lie far
        // above it, are left to the caller.
        default:
            // Keys that type produce SDL_TEXTINPUT too; their key presses are the entry's.
            return key.sym >= SDLK_SPACE && key.sym < SDLK_DELETE;
    }
}

}  // namespace

bool SdlTextEntry::deliver(TextEntry& entry, const SDL_Event& event) {
    if (!entry.isActive()) return false;
    switch (event.type) {
        case SDL_TEXTINPUT: entry.typeText(event.text.text); return true;
        case SDL_TEXTEDITING: entry.setComposition(event.edit.text); return true;
        case SDL_KEYDOWN: return deliverKey(entry, event.key.keysym);
        default: return false;
    }
}

std::string SdlTextEntry::clipboardText() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
    char* clip = SDL_GetClipboardText();
    if (clip == nullptr) return {};
    // SDL hands over a buffer that the caller must free, so the text is copied out first.
    std::string text(clip);
    SDL_free(clip);
    return text;
}

void SdlTextEntry::showKeyboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void SdlTextEntry::hideKeyboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

}  // namespace engine
