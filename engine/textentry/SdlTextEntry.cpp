// The desktop text entry over SDL's text-input events.
#include "engine/textentry/SdlTextEntry.h"

#include <SDL.h>

namespace engine {

bool SdlTextEntry::deliver(TextEntry& entry, const SDL_Event& event) {
    if (!entry.isActive()) return false;
    switch (event.type) {
        case SDL_TEXTINPUT: entry.typeText(event.text.text); return true;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_BACKSPACE: entry.backspace(); return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: entry.submit(); return true;
                case SDLK_ESCAPE: entry.cancel(); return true;
                case SDLK_v:
                    if ((event.key.keysym.mod & KMOD_CTRL) != 0 && SDL_HasClipboardText()) {
                        char* clip = SDL_GetClipboardText();
                        if (clip != nullptr) {
                            entry.typeText(clip);
                            SDL_free(clip);
                        }
                    }
                    return true;
                default:
                    // Other keys with text produce SDL_TEXTINPUT too; swallow them here.
                    return event.key.keysym.sym >= SDLK_SPACE && event.key.keysym.sym < SDLK_DELETE;
            }
        default: return false;
    }
}

void SdlTextEntry::showKeyboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void SdlTextEntry::hideKeyboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

}  // namespace engine
