// The desktop's device details from SDL.
#include "engine/device/SdlDevice.h"

#include <SDL.h>
#include <sys/utsname.h>

namespace engine {

std::string SdlDevice::osString() {
    std::string os = SDL_GetPlatform();
    struct utsname info {};
    if (uname(&info) == 0) os += std::string(" ") + info.release;
    return os;
}

std::string SdlDevice::manufacturer() { return std::string("Desktop ") + SDL_GetPlatform(); }

float SdlDevice::dpi() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0) return 0;
    // Screen sizes are worked out per axis, so the horizontal figure is the one that matters.
    return hdpi > 0 ? hdpi : ddpi;
}

PixelSize SdlDevice::resolution() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
    return {mode.w, mode.h};
}

PixelSize SdlDevice::fullScreenSize() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    SDL_Rect usable{};
    // A full-screen window covers the whole display, so the display's bounds are the size.
    if (SDL_GetDisplayBounds(0, &usable) != 0) return resolution();
    return {usable.w, usable.h};
}

}  // namespace engine
