// The application shell: window or headless output, stage, input and the frame loop.
#pragma once

#include "engine/app/AppOptions.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/KeyEvent.h"
#include "engine/app/WindowPrefs.h"
#include "engine/core/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

union SDL_Event;
struct SDL_Window;

namespace engine {

class HeadlessRenderer;
class RenderBackend;
class SdlRenderBackend;
class Stage;

// Windowed, it opens a resizable high-DPI window drawn by the GPU renderer
// with vsync; the stage keeps its aspect ratio inside it (letterbox). F11
// and Alt+Enter toggle fullscreen (those keys never reach the game), and the
// window size and fullscreen choice are remembered. Headless, the same frames
// are drawn into memory, and tests push input and run frames one at a time.
//
// Input: the mouse is touch 0; touch-screen fingers are touches 1, 2, ...;
// ctrl + wheel and trackpad pinch become a two-finger pinch (PinchEmulator).
// Focus and background events go to the services' lifecycle. While the
// services' text entry is active, typed text and editing keys (Escape and
// Enter too) go to it before anything else.
class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // False when the window or renderer could not be made (logged).
    bool ok() const { return renderer_ != nullptr; }
    bool headless() const { return options_.headless; }

    Stage& stage() { return *stage_; }
    FrameLoop& loop() { return *loop_; }
    Juggler& juggler() { return loop_->juggler(); }
    TouchProcessor& touches() { return loop_->touches(); }
    RenderBackend* renderer() const { return renderer_; }
    HeadlessRenderer* headlessRenderer() const { return headless_.get(); }

    // Runs frames until quit (window closed, Escape with quitOnEscape, requestQuit).
    int run();
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Headless and windowed alike: exactly `count` frames of `seconds` each.
    void runFrames(int count, double seconds = 1.0 / 60.0) { loop_->runFrames(count, seconds); }

    // Called with the output size in pixels at start and on every change, so
    // the game can pick its stage size for the new shape.
    void setResizeListener(std::function<void(int pixelWidth, int pixelHeight)> listener);
    // Told after the GPU lost its textures (device reset); they come back from
    // the pages' CPU pixels on the next frame by themselves.
    void setRendererResetListener(std::function<void()> listener) { resetListener_ = std::move(listener); }
    // Keys that are not the app's own shortcuts.
    void setKeyListener(std::function<void(const KeyEvent&)> listener) { keyListener_ = std::move(listener); }

    int outputWidth() const;
    int outputHeight() const;
    // Output pixels -> stage points (inverse of the letterbox).
    Point pixelsToStage(Point pixels) const;

    bool isFullscreen() const { return prefs_.fullscreen; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!prefs_.fullscreen); }
    const WindowPrefs& windowPrefs() const { return prefs_; }

    // Headless: a new output size, as if the window had been resized.
    void resizeOutput(int pixelWidth, int pixelHeight);

    // Scripted touches in stage points, delivered in the touches step of the next frame.
    void touchBegin(int id, float x, float y) { touches().touchBegin(id, x, y); }
    void touchMove(int id, float x, float y) { touches().touchMove(id, x, y); }
    void touchEnd(int id, float x, float y) { touches().touchEnd(id, x, y); }

    // Scripted platform input (window pixels), queued like real input and
    // handled in the events step of the next frame.
    void pushMouseButton(float x, float y, bool down);
    void pushMouseMotion(float x, float y);
    void pushMouseWheel(float x, float y, float notches, bool ctrl);
    void pushFinger(int64_t finger, float x, float y, int phase /*0 down, 1 motion, 2 up*/);
    void pushPinchGesture(float x, float y, float distanceChange);
    void pushKey(const std::string& key, bool alt = false, bool ctrl = false);
    // Typed text as the platform's text input sends it, and text an input method is composing.
    void pushText(const std::string& utf8);
    void pushComposition(const std::string& utf8);
    void pushFocus(bool gained);
    // The OS sending the app to the background (true) or bringing it back.
    void pushBackground(bool entering);
    void pushQuit();
    void pushRendererReset();

private:
    void pumpEvents();
    void handleEvent(const SDL_Event& e);
    static bool isAppShortcut(const SDL_Event& e);
    bool handleTextEntry(const SDL_Event& e);
    void handleWindowEvent(const SDL_Event& e);
    void handleKey(const SDL_Event& e);
    void handleMouseButton(const SDL_Event& e);
    void handleMouseMotion(const SDL_Event& e);
    void handleMouseWheel(const SDL_Event& e);
    void handleTrackpadPinch(const SDL_Event& e);
    void handleFinger(const SDL_Event& e);
    // The window's size in window units (high-DPI screens have more pixels), or the output's.
    Point windowSizeInUnits() const;
    void dropHeldInput();
    void outputChanged();
    void rememberWindowSize();
    void savePrefs();
    Point windowToStage(float x, float y) const;
    int fingerTouchId(int64_t device, int64_t finger, bool create);

    AppOptions options_;
    bool sdlEvents_ = false, sdlVideo_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderBackend> windowBackend_;
    std::unique_ptr<HeadlessRenderer> headless_;
    RenderBackend* renderer_ = nullptr;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<FrameLoop> loop_;
    WindowPrefs prefs_;
    std::function<void(int, int)> resizeListener_;
    std::function<void(const KeyEvent&)> keyListener_;
    std::function<void()> resetListener_;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool swallowReturnUp_ = false;
    Point pointer_;  // last pointer position, window units
    std::map<std::pair<int64_t, int64_t>, int> fingers_;
    std::set<int32_t> textKeysDown_;  // keys whose press went to the text entry
};

}  // namespace engine
