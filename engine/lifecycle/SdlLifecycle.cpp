// The desktop lifecycle over SDL.
#include "engine/lifecycle/SdlLifecycle.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

// Maps SDL events to lifecycle events and carries out the system requests through SDL. Events with
// no lifecycle meaning give nullopt, so the caller can pass every event through here. Failed links
// and boxes are logged and reported to the caller as false or -1.
std::optional<AppEvent> SdlLifecycle::appEventOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return AppEvent::FocusGained;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return AppEvent::FocusLost;
            return std::nullopt;
        case SDL_APP_WILLENTERBACKGROUND: return AppEvent::WillEnterBackground;
        case SDL_APP_DIDENTERFOREGROUND: return AppEvent::DidEnterForeground;
        default: return std::nullopt;
    }
}

void SdlLifecycle::keepAwake(bool on) {
    // The wish is stored even when SDL cannot act yet, so isKeptAwake() reports what was asked.
    keptAwake_ = on;
    // SDL only acts on this once video is up; the frame loop calls it again then.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

bool SdlLifecycle::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log("openUrl: refused an address that is not a web or mail address");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log(std::string("openUrl: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlLifecycle::messageBox(const std::string& title, const std::string& text,
                              const std::vector<std::string>& buttons, std::function<void(int)> onChosen) {
    std::vector<SDL_MessageBoxButtonData> data;
    // SDL lists buttons right to left on some systems; ids keep the caller's order.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // The first button answers Return and the last answers Escape; a single button gets both
        // flags, so either key closes the box.
        if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // SDL gets pointers into the caller's strings, which stay valid because the box is shown
        // before this method returns.
        data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.empty() ? nullptr : data.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        log(std::string("message box could not be shown: ") + SDL_GetError());
        chosen = -1;
    }
    // An id past the last button becomes -1, so the callback never indexes outside the caller's
    // list: with two buttons only 0 and 1 pass.
    if (chosen >= static_cast<int>(buttons.size())) chosen = -1;
    if (onChosen) onChosen(chosen);
}

}  // namespace engine
