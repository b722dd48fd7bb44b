// The SDL side of the app: window, renderer choice, event translation, fullscreen, remembered size.
#include "engine/app/App.h"

#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/services/Services.h"
#include "engine/textentry/SdlTextEntry.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Pushed finger events come from this made-up touch device.
constexpr SDL_TouchID kScriptedTouchDevice = 0x5C21;
constexpr double kLongestFrame = 0.25;  // a stall (dragging the window, a debugger) is not replayed
// The floor for both the first window size and later resizing by the user, in window units.
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;

// Tells trackpads, whose finger positions are not places on the screen, from touch screens.
bool isIndirectTouchDevice(SDL_TouchID device) {
    // Only ask about devices SDL lists: for unknown ones the query does not return.
    bool listed = false;
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n && !listed; ++i) listed = SDL_GetTouchDevice(i) == device;
    // The made-up device of pushed fingers is not in SDL's list, so those fingers count as direct
    // touches.
    if (!listed) return false;
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
    return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

// Waits for every save handed to the store: the app may not come back.
void flushSaves() {
    // A failed flush is only logged; the callers carry on with quitting or going to the
    // background.
    if (StoreResult r = services().store().flush(); !r.ok) log("store: " + r.error);
}

}  // namespace

// Builds the parts in the order they depend on each other: stage, then renderer, then the loop
// that is given both. A failure is logged and construction goes on, so run() has to check ok()
// before it starts.
App::App(AppOptions options) : options_(std::move(options)) {
    // Events are started apart from video so that a headless app, which never starts video, can
    // still pump pushed input. The flag lets the destructor quit only what was started.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        sdlEvents_ = true;
    } else {
        log(std::string("SDL events could not start: ") + SDL_GetError());
    }
    // Fingers are handled as fingers; SDL's mouse made from touches would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    stage_ = std::make_unique<Stage>(options_.stageWidth, options_.stageHeight);
    if (options_.rememberWindow) prefs_ = WindowPrefs::load(services().store());

    if (options_.headless) {
        // At least 1 x 1, so a zero or negative size in the options cannot reach the renderer.
        headless_ = std::make_unique<HeadlessRenderer>(std::max(options_.width, 1), std::max(options_.height, 1));
        if (headless_->ok()) renderer_ = headless_.get();
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log(std::string("SDL video could not start: ") + SDL_GetError());
    } else {
        sdlVideo_ = true;
        int w = prefs_.hasSize() ? prefs_.width : options_.width;
        int h = prefs_.hasSize() ? prefs_.height : options_.height;
        SDL_Rect usable;
        // Only the first display is asked; if it gives no usable bounds the size goes on
        // unclipped.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // A remembered size from a bigger monitor must still fit this one.
            w = std::min(w, usable.w);
            h = std::min(h, usable.h);
        }
        // Applied after the fit to the screen, so the minimum wins: on a usable width of 300 the
        // window still gets 320.
        w = std::max(w, kMinWindowWidth);
        h = std::max(h, kMinWindowHeight);
        // With high DPI allowed, the output may have more pixels than the window has units, which
        // is why windowToStage() scales.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (prefs_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            log(std::string("window could not be created: ") + SDL_GetError());
        } else {
            SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
            // The backend is tied to window_, so it may exist only while the window does. If none
            // can be made, renderer_ is not set here, and the code that uses it tests for that.
            windowBackend_ = SdlRenderBackend::createForWindow(window_, options_.vsync);
            if (windowBackend_) renderer_ = windowBackend_.get();
        }
    }

    loop_ = std::make_unique<FrameLoop>(*stage_, renderer_, options_.juggler);
    // The callback keeps this object's address, so the App must stay where it is for as long as
    // the loop lives.
    loop_->setEventPump([this] { pumpEvents(); });
}

// Takes things down in reverse order of need. The size is read while the window still exists, and
// the flush follows savePrefs() so that it covers the window settings too. The loop goes before
// the stage and renderer it was given, the backend before its window, and the window before SDL's
// video.
App::~App() {
    if (window_ && options_.rememberWindow) {
        rememberWindowSize();
        savePrefs();
    }
    flushSaves();
    loop_.reset();
    stage_.reset();
    windowBackend_.reset();
    headless_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (sdlEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Runs frames until an event handler sets quit_, which is looked at only between frames, so a
// frame that has begun is finished. Returns 1 if the app never came up and 0 after a normal quit.
int App::run() {
    if (!ok()) return 1;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool vsynced = false;
    if (windowBackend_) {
        SDL_RendererInfo info;
        // Asks the renderer what it really got, since a request for vsync may not be granted;
        // without it the loop has to pace itself.
        vsynced = SDL_GetRendererInfo(windowBackend_->renderer(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    }
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit_) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // Counter ticks become seconds here, and a 3 s stall reaches the loop as 0.25 s.
        const double dt = std::min((now - last) / frequency, kLongestFrame);
        last = now;
        loop_->runFrame(dt);
        const bool minimised = window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
        if (minimised || !vsynced || headless() || !loop_->drewLastFrame()) {
            // Nothing waits for the display here (no vsync, or an unchanged frame not presented): sleep to
            // the next frame time, so the loop holds near 60 frames a second and an idle window costs
            // next to nothing.
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            // A minimised window runs at about ten frames a second, so timers and events still
            // move on. The delay is cut to whole milliseconds: after 5 ms of work, 11.67 ms left
            // becomes a sleep of 11.
            const double target = minimised ? 0.1 : 1.0 / 60.0;
            if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
    flushSaves();
    return 0;
}

// The new listener is called at once with the current size, before this returns, so it needs no
// separate first layout.
void App::setResizeListener(std::function<void(int, int)> listener) {
    resizeListener_ = std::move(listener);
    outputChanged();
}

// Without a renderer the size asked for in the options stands in, so callers still get a figure to
// lay out with.
int App::outputWidth() const { return renderer_ ? renderer_->outputWidth() : options_.width; }

int App::outputHeight() const { return renderer_ ? renderer_->outputHeight() : options_.height; }

Point App::pixelsToStage(Point pixels) const { return stage_->pixelsToStage(pixels, outputWidth(), outputHeight()); }

// Goes from window units to output pixels and then to the stage. With a window 800 units wide and
// an output of 1600 pixels, x = 100 becomes pixel 200 before the stage mapping.
Point App::windowToStage(float x, float y) const {
    // Window units differ from pixels on high-DPI screens.
    float sx = 1.0f, sy = 1.0f;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // A window that reports no size leaves the factors at 1 and avoids a division by zero.
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(outputWidth()) / ww;
            sy = static_cast<float>(outputHeight()) / wh;
        }
    }
    return pixelsToStage({x * sx, y * sy});
}

// May report the same size twice, for instance after a fullscreen switch, which calls this
// directly and can also cause a size event. Listeners must put up with repeats.
void App::outputChanged() {
    if (resizeListener_) resizeListener_(outputWidth(), outputHeight());
}

// The headless output changes at once and the listener is told here. A real window is only asked
// to change, and the listener hears of it when the size event is pumped.
void App::resizeOutput(int pixelWidth, int pixelHeight) {
    if (headless_) {
        headless_->resize(std::max(pixelWidth, 1), std::max(pixelHeight, 1));
        outputChanged();
    } else if (window_) {
        SDL_SetWindowSize(window_, pixelWidth, pixelHeight);
    }
}

void App::rememberWindowSize() {
    // Fullscreen and minimised sizes are not what the user chose for the window, so the last
    // windowed size is kept instead.
    if (!window_ || prefs_.fullscreen) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= WindowPrefs::kMinSize && h >= WindowPrefs::kMinSize) {
        prefs_.width = w;
        prefs_.height = h;
    }
}

void App::savePrefs() {
    // Without rememberWindow the settings still follow the app in memory but are never written.
    if (options_.rememberWindow) prefs_.save(services().store());
}

void App::setFullscreen(bool on) {
    if (on == prefs_.fullscreen) return;
    // Must come before the switch, while the window still has its windowed size, and before
    // prefs_.fullscreen is set, which would make the call return early.
    if (on) rememberWindowSize();
    // With no window there is nothing to switch, yet the flag below still changes. On failure the
    // flag and the saved settings keep their old values.
    if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log(std::string("fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    // Back to the remembered windowed size, whatever the platform restores.
    if (window_ && !on && prefs_.hasSize()) SDL_SetWindowSize(window_, prefs_.width, prefs_.height);
    prefs_.fullscreen = on;
    savePrefs();
    // Lifting fingers: the stage moves under them.
    touches().cancelAll();
    outputChanged();
}

// Gives SDL's pair of device and finger a small touch id. Ids start at 1 because 0 belongs to the
// mouse. Returns -1 for an unknown finger unless create is set, so only a press can add one.
int App::fingerTouchId(int64_t device, int64_t finger, bool create) {
    const auto key = std::make_pair(device, finger);
    auto it = fingers_.find(key);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id from 1 up, so ids stay small and are reused.
    int id = 1;
    // Tries 1, 2, 3 and so on until no finger holds the id: with 1 and 3 in use, the new finger
    // gets 2.
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; });
        if (!taken) break;
    }
    fingers_[key] = id;
    return id;
}

// Empties the queue, so an event that sets quit_ does not stop those queued behind it from being
// handled.
void App::pumpEvents() {
    if (!sdlEvents_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An uncovered window shows what was last presented only if it is drawn again.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) loop_->requestRedraw();
        handleEvent(e);
    }
}

// A finger or button held while the app goes away never sends its release.
void App::dropHeldInput() {
    touches().cancelAll();
    loop_->pinch().end();
    // With this cleared, a release that does arrive late is ignored by handleMouseButton() instead
    // of ending a touch twice.
    mouseDown_ = false;
    textKeysDown_.clear();
}

void App::handleEvent(const SDL_Event& e) {
    // The text entry gets the first look; what it takes goes no further.
    if (handleTextEntry(e)) return;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // The order matters: held input is dropped first, then the app's listeners run, and the
        // flush comes last so that it includes whatever they saved.
        dropHeldInput();
        services().lifecycle().handleAppEvent(AppEvent::WillEnterBackground);
        flushSaves();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        services().lifecycle().handleAppEvent(AppEvent::DidEnterForeground);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // Textures are let go before the listener runs, so it can upload afresh without meeting
        // the old ones.
        if (renderer_) renderer_->releaseGpuTextures();
        if (resetListener_) resetListener_();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(e);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(e);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(e);
        break;
    case SDL_MOUSEWHEEL:
        handleMouseWheel(e);
        break;
    case SDL_MULTIGESTURE:
        handleTrackpadPinch(e);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(e);
        break;
    default:
        break;
    }
}

// Names the keys handleKey() turns into a fullscreen switch. The two must agree, or a text entry
// could take a shortcut before it gets there.
bool App::isAppShortcut(const SDL_Event& e) {
    const SDL_Keycode sym = e.key.keysym.sym;
    const bool isReturn = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    return sym == SDLK_F11 || (isReturn && (e.key.keysym.mod & KMOD_ALT));
}

// While a text entry is active it sees typed text and editing keys first, Escape
// and Enter included, so neither quits the app nor reaches the game's keys.
bool App::handleTextEntry(const SDL_Event& e) {
    if (e.type == SDL_KEYUP) {
        // The release of a key whose press the entry took is the entry's too.
        return textKeysDown_.erase(e.key.keysym.sym) > 0;
    }
    if (e.type != SDL_TEXTINPUT && e.type != SDL_TEXTEDITING && e.type != SDL_KEYDOWN) return false;
    if (e.type == SDL_KEYDOWN && isAppShortcut(e)) return false;
    if (!SdlTextEntry::deliver(services().textEntry(), e)) return false;
    // Noted only after the entry took the press, to pair it with its release. Key repeats add
    // nothing, as the key is already in the set.
    if (e.type == SDL_KEYDOWN) textKeysDown_.insert(e.key.keysym.sym);
    return true;
}

void App::handleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The windowed size is read when it matters (going fullscreen, closing):
        // size events from a fullscreen switch may arrive after it is undone.
        outputChanged();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        services().lifecycle().handleAppEvent(AppEvent::FocusGained);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Same order as for the background: drop input, tell listeners, then flush what they
        // saved.
        dropHeldInput();
        services().lifecycle().handleAppEvent(AppEvent::FocusLost);
        flushSaves();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        break;
    default:
        break;
    }
}

// Plays the left button as touch 0. Events SDL made from touches are skipped, since the fingers
// already arrive by themselves.
void App::handleMouseButton(const SDL_Event& e) {
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // A press ends a pinch in progress, so one gesture does not zoom and drag at once.
    if (down) loop_->pinch().end();
    // A second press, or a release with no press behind it, changes nothing, so each touchBegin is
    // matched by at most one touchEnd.
    if (down == mouseDown_) return;
    const Point p = windowToStage(pointer_.x, pointer_.y);
    if (down) {
        touches().touchBegin(0, p.x, p.y);
    } else {
        touches().touchEnd(0, p.x, p.y);
    }
    mouseDown_ = down;
}

void App::handleMouseMotion(const SDL_Event& e) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    // Kept up to date with no button held too, because a trackpad pinch uses it as its centre.
    pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
    if (!mouseDown_) return;
    const Point p = windowToStage(pointer_.x, pointer_.y);
    touches().touchMove(0, p.x, p.y);
}

void App::handleMouseWheel(const SDL_Event& e) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
    // Only Ctrl with the wheel zooms, and not during a drag; a plain wheel turn is dropped here.
    if (!(SDL_GetModState() & KMOD_CTRL) || mouseDown_) return;
    float notches = e.wheel.preciseY;
    // Some systems reverse the wheel; undoing that keeps one turning direction for one zoom
    // direction.
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    pointer_ = {static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)};
    loop_->pinch().wheel(windowToStage(pointer_.x, pointer_.y), notches);
}

void App::handleTrackpadPinch(const SDL_Event& e) {
    // Only a trackpad's pinch: on a touch screen the fingers themselves are touches.
    if (e.mgesture.numFingers != 2 || !fingers_.empty() || mouseDown_) return;
    // The exponential makes opposite moves cancel: a change of 0.1 scales by about 1.22, and -0.1
    // by about 0.82, back to 1. The pinch is centred on the last mouse position.
    loop_->pinch().zoom(windowToStage(pointer_.x, pointer_.y), std::exp(2.0f * e.mgesture.dDist));
}

// The scale for finger positions, which SDL gives as 0..1 of the window. Without a window, units
// and output pixels are the same.
Point App::windowSizeInUnits() const {
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    return {static_cast<float>(outputWidth()), static_cast<float>(outputHeight())};
}

void App::handleFinger(const SDL_Event& e) {
    if (isIndirectTouchDevice(e.tfinger.touchId)) return;  // trackpad fingers are not screen points
    const Point size = windowSizeInUnits();
    const Point p = windowToStage(e.tfinger.x * size.x, e.tfinger.y * size.y);
    // Only a press may create an id. A move or release of a finger not in the table gives -1 and
    // is dropped.
    const int id = fingerTouchId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;
    if (e.type == SDL_FINGERDOWN) {
        loop_->pinch().end();
        touches().touchBegin(id, p.x, p.y);
    } else if (e.type == SDL_FINGERMOTION) {
        touches().touchMove(id, p.x, p.y);
    } else {
        touches().touchEnd(id, p.x, p.y);
        // Frees the id for the next finger, but only after touchEnd() has used it.
        fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
    }
}

void App::handleKey(const SDL_Event& e) {
    const SDL_Keycode sym = e.key.keysym.sym;
    const Uint16 mod = e.key.keysym.mod;
    const bool down = e.type == SDL_KEYDOWN;
    const bool isReturn = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym == SDLK_F11) {
        // Holding the key must not flip the screen back and forth, so repeats are ignored. The
        // release is swallowed as well and never reaches the listener.
        if (down && !e.key.repeat) toggleFullscreen();
        return;
    }
    if (isReturn && (mod & KMOD_ALT)) {
        if (down && !e.key.repeat) toggleFullscreen();
        // Alt may be let go first: the Return's release must not reach the game either.
        swallowReturnUp_ = true;
        return;
    }
    if (isReturn && !down && swallowReturnUp_) {
        swallowReturnUp_ = false;
        return;
    }
    // Without quitOnEscape the key falls through to the game's listener like any other.
    if (sym == SDLK_ESCAPE && options_.quitOnEscape) {
        if (down) quit_ = true;
        return;
    }
    if (!keyListener_) return;
    KeyEvent k;
    // Listeners get SDL's key names, the same ones pushKey() accepts, such as "Return" or "A".
    k.key = SDL_GetKeyName(sym);
    k.pressed = down;
    k.repeat = e.key.repeat != 0;
    k.ctrl = (mod & KMOD_CTRL) != 0;
    k.alt = (mod & KMOD_ALT) != 0;
    k.shift = (mod & KMOD_SHIFT) != 0;
    keyListener_(k);
}

// ---- scripted input: real SDL events, so they take the same path as the platform's ----

void App::pushMouseButton(float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(x));
    e.button.y = static_cast<Sint32>(std::lround(y));
    SDL_PushEvent(&e);
}

void App::pushMouseMotion(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(std::lround(x));
    e.motion.y = static_cast<Sint32>(std::lround(y));
    SDL_PushEvent(&e);
}

void App::pushMouseWheel(float x, float y, float notches, bool ctrl) {
    // The wheel event carries no modifiers; the handler reads the keyboard state.
    SDL_SetModState(ctrl ? KMOD_LCTRL : KMOD_NONE);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(notches);
    // The whole-number field drops fractions, so 0.5 becomes 0 here; the handler reads preciseY,
    // which keeps them.
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = static_cast<Sint32>(std::lround(x));
    e.wheel.mouseY = static_cast<Sint32>(std::lround(y));
    SDL_PushEvent(&e);
}

// Phase 0 is a press, 1 a move and anything else a release. Reusing the finger number links the
// three into one touch.
void App::pushFinger(int64_t finger, float x, float y, int phase) {
    SDL_Event e{};
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = kScriptedTouchDevice;
    e.tfinger.fingerId = finger;
    const Point size = windowSizeInUnits();
    // Window units become the 0..1 SDL uses, which handleFinger() multiplies back: 200 in a window
    // 800 wide is sent as 0.25. An empty window gives 0 instead of a division by zero.
    e.tfinger.x = size.x > 0 ? x / size.x : 0;
    e.tfinger.y = size.y > 0 ? y / size.y : 0;
    e.tfinger.pressure = 1.0f;
    SDL_PushEvent(&e);
}

void App::pushPinchGesture(float x, float y, float distanceChange) {
    // The motion must be queued first, because the pinch handler takes its centre from the last
    // pointer position and not from the gesture event.
    pushMouseMotion(x, y);
    SDL_Event e{};
    e.type = SDL_MULTIGESTURE;
    e.mgesture.touchId = kScriptedTouchDevice;
    e.mgesture.numFingers = 2;
    e.mgesture.dDist = distanceChange;
    SDL_PushEvent(&e);
}

// Sends a press and then its release. Unlike pushMouseWheel(), the modifiers travel in the event
// itself, where handleKey() reads them, and SDL's keyboard state is left alone.
void App::pushKey(const std::string& key, bool alt, bool ctrl) {
    const SDL_Keycode sym = SDL_GetKeyFromName(key.c_str());
    Uint16 mod = KMOD_NONE;
    if (alt) mod |= KMOD_LALT;
    if (ctrl) mod |= KMOD_LCTRL;
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
}

void App::pushText(const std::string& utf8) {
    // An event holds a short buffer: longer text arrives as several events, cut between characters.
    constexpr std::size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    for (std::size_t start = 0; start < utf8.size();) {
        // The cut then moves back off the middle of a character: with room for 31 bytes, twenty
        // two-byte characters go out as 30 bytes and then 10.
        std::size_t len = std::min(room, utf8.size() - start);
        while (len > 0 && start + len < utf8.size() && (static_cast<unsigned char>(utf8[start + len]) & 0xC0) == 0x80) --len;
        // A malformed run of continuation bytes can push the cut back to 0; taking a full piece
        // anyway keeps the loop moving forward.
        if (len == 0) len = std::min(room, utf8.size() - start);
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_memcpy(e.text.text, utf8.data() + start, len);
        SDL_PushEvent(&e);
        start += len;
    }
}

// One event carries the text of the composition, since each such event replaces the last one
// instead of adding to it as typed text does.
void App::pushComposition(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, utf8.c_str(), sizeof e.edit.text);
    e.edit.length = static_cast<Sint32>(SDL_strlen(e.edit.text));
    SDL_PushEvent(&e);
}

void App::pushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    // Without a window the id is 0, which does no harm because handleWindowEvent() does not look
    // at it.
    e.window.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    SDL_PushEvent(&e);
}

// Lets a desktop or headless run go through the same steps as a phone: entering drops input and
// flushes saves, leaving only tells the lifecycle listeners.
void App::pushBackground(bool entering) {
    SDL_Event e{};
    e.type = entering ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
}

// Makes the app release its textures and call the reset listener as after a lost device, though
// the device itself is untouched.
void App::pushRendererReset() {
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&e);
}

// Quits through the queue, so events pushed earlier are handled first and run() ends after the
// frame in hand.
void App::pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace engine
