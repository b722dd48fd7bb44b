// How the App starts: stage size, window or headless, remembered window state.
#pragma once

#include <string>

namespace engine {

class Juggler;

struct AppOptions {
    std::string title = "Quiblo";
    // The logical stage in points, scaled to fit the output and centred.
    float stageWidth = 960.0f;
    float stageHeight = 640.0f;
    // Windowed: the first window size (later runs use the remembered one).
    // Headless: the size of the in-memory output in pixels.
    int width = 1200;
    int height = 800;
    // No window: frames drawn into memory by the GPU's rules, for tests and screenshots.
    bool headless = false;
    bool vsync = true;
    // Remember the window size and fullscreen choice in the local store.
    bool rememberWindow = true;
    // Escape closes the app (tools); the game handles Escape itself.
    bool quitOnEscape = false;
    // The clock each frame advances (not owned; it must outlive the app): the
    // game passes its runtime's juggler. The app's own when null.
    Juggler* juggler = nullptr;
};

}  // namespace engine
