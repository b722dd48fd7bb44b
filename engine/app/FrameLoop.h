// One frame, always in the same order: events, touches, clock, HTTP completions, render.
#pragma once

#include "engine/anim/Juggler.h"
#include "engine/app/DeletionQueue.h"
#include "engine/app/FramePhase.h"
#include "engine/core/Geometry.h"
#include "engine/input/PinchEmulator.h"
#include "engine/input/TouchProcessor.h"

#include <cstdint>
#include <functional>

namespace engine {

class FontRegistry;
class RenderBackend;
class Stage;

// Everything the game runs happens inside runFrame, on one thread:
//   1. events      the platform's queued events (input becomes queued touches)
//   2. touches     queued touches are delivered to the display list
//   3. clock       the juggler: tweens, delayed and repeating calls, frame callbacks;
//                  then sound fades move on (and, once a minute, due desktop reminders show)
//   4. HTTP        finished requests reach their callbacks
//   5. render      the stage is drawn, when anything it shows changed since the last
//                  drawn frame (see needsDrawing); otherwise the last picture stays
// Touches see the state the previous frame drew; tweens started by a touch
// move on in the same frame; HTTP answers land after the clock so a callback
// that starts a tween sees it begin on the next frame. Objects handed to
// deletions() (a panel closed from its own handler) are deleted after each of
// steps 1 to 4 (keys, touches, clock, HTTP), once no code of theirs is running.
class FrameLoop {
public:
    // `juggler` is the clock to advance (not owned; it must outlive the loop),
    // the loop's own when null.
    explicit FrameLoop(Stage& stage, RenderBackend* renderer = nullptr, Juggler* juggler = nullptr);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Runs one frame of `seconds`. Also advances the services' clock when it
    // is a virtual one, so a frame-driven test keeps both clocks together.
    void runFrame(double seconds);
    // N frames of `seconds` each (headless tests).
    void runFrames(int count, double seconds = 1.0 / 60.0);

    Stage& stage() { return stage_; }
    Juggler& juggler() { return *juggler_; }
    TouchProcessor& touches() { return touches_; }
    PinchEmulator& pinch() { return pinch_; }
    DeletionQueue& deletions() { return deletions_; }
    RenderBackend* renderer() const { return renderer_; }
    void setRenderer(RenderBackend* renderer) { renderer_ = renderer; }

    // Step 1: the platform's event pump (the App installs SDL's).
    void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    // Told at the start of every step (tests check the order; profilers time it).
    void setPhaseObserver(std::function<void(FramePhase)> observer) { observer_ = std::move(observer); }
    // Whether to advance a VirtualClock installed in the services (on by default).
    void setDrivesVirtualClock(bool on) { drivesVirtualClock_ = on; }

    int64_t frameCount() const { return frames_; }
    // Frames whose render step drew (and presented); the others changed nothing visible.
    int64_t framesDrawn() const { return framesDrawn_; }
    bool drewLastFrame() const { return drewLast_; }
    // Draws the next frame even if nothing changed (a window uncovered, a picture to be refreshed).
    void requestRedraw() { redrawRequested_ = true; }
    double elapsedTime() const { return elapsed_; }

private:
    void enter(FramePhase phase) {
        if (observer_) observer_(phase);
    }
    // Whether the render step must draw: a display object changed, input arrived, a texture page or a
    // filter changed, fonts were registered, or the output (size, stage colour, lost device) is not
    // the one last drawn.
    bool needsDrawing() const;
    void rememberDrawn();

    Stage& stage_;
    RenderBackend* renderer_;
    Juggler ownJuggler_;
    Juggler* juggler_;
    // After the juggler, so deferred panels go while it is still there.
    DeletionQueue deletions_;
    TouchProcessor touches_;
    PinchEmulator pinch_;
    std::function<void()> pump_;
    std::function<void(FramePhase)> observer_;
    bool drivesVirtualClock_ = true;
    static constexpr double kNotificationInterval = 60.0;
    double notificationWait_ = 0.0;
    int64_t frames_ = 0;
    double elapsed_ = 0.0;

    // What the last drawn frame was drawn from.
    struct Drawn {
        const RenderBackend* renderer = nullptr;
        uint64_t generation = 0;
        int width = -1, height = -1;
        Color stageColor;
        uint64_t displayChanges = 0;
        const FontRegistry* fonts = nullptr;  // another runtime's registry counts its own revisions
        int fontRevision = -1;
    };
    Drawn drawn_;
    bool redrawRequested_ = true;
    bool inputArrived_ = false;
    bool drewLast_ = false;
    int64_t framesDrawn_ = 0;
};

}  // namespace engine
