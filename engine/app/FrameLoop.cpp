// The fixed order of one frame.
#include "engine/app/FrameLoop.h"

#include "engine/display/DisplayChanges.h"
#include "engine/display/Stage.h"
#include "engine/render/RenderBackend.h"
#include "engine/text/FontRegistry.h"
#include "engine/services/Services.h"
#include "engine/clock/VirtualClock.h"

#include <cmath>

namespace engine {

// Runs a frame as five fixed steps, announcing each through enter() and emptying the deletion
// queue after every step but the last. The virtual clock moves before the first step, by the same
// seconds that the touch code and the juggler get later. The render step draws only when
// needsDrawing() finds a difference from what rememberDrawn() stored after the previous drawing,
// so a value compared in one has to be stored in the other.
FrameLoop::FrameLoop(Stage& stage, RenderBackend* renderer, Juggler* juggler)
    : stage_(stage),
      renderer_(renderer),
      juggler_(juggler != nullptr ? juggler : &ownJuggler_),
      touches_(&stage),
      pinch_(touches_) {}

void FrameLoop::runFrame(double seconds) {
    // The negated comparison also catches NaN, so a negative, NaN or infinite step becomes a frame
    // of zero length.
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    if (drivesVirtualClock_) {
        if (auto* clock = dynamic_cast<VirtualClock*>(&services().clock())) {
            // Whole milliseconds, rounded on the running total so 1/60 s frames do not drift.
            const auto before = static_cast<int64_t>(std::llround(elapsed_ * 1000.0));
            // At 1/60 s the totals 16.7, 33.3 and 50 ms round to 17, 33 and 50, giving steps of
            // 17, 16 and 17; rounding each frame alone would give 51.
            const auto after = static_cast<int64_t>(std::llround((elapsed_ + seconds) * 1000.0));
            clock->advanceMillis(after - before);
        }
    }
    elapsed_ += seconds;
    ++frames_;

    enter(FramePhase::Events);
    if (pump_) pump_();
    deletions_.drain();

    enter(FramePhase::Touches);
    // Read before the touches are delivered, and kept set through frames that do not draw;
    // rememberDrawn() clears it.
    inputArrived_ = inputArrived_ || touches_.hasQueuedInput();
    pinch_.advanceTime(seconds);
    touches_.advanceTime(seconds);
    deletions_.drain();

    enter(FramePhase::Clock);
    juggler_->advanceTime(seconds);
    services().sound().update(services().clock().millisSinceStart());
    notificationWait_ -= seconds;
    // The wait starts at zero, so the first frame already updates. A single very long frame still
    // gives one update.
    if (notificationWait_ <= 0) {
        notificationWait_ = kNotificationInterval;
        if (NotificationService* n = services().notifications()) n->update();
    }
    deletions_.drain();

    enter(FramePhase::HttpCompletions);
    services().http().deliverCompletions();
    deletions_.drain();

    enter(FramePhase::Render);
    drewLast_ = false;
    if (renderer_ && needsDrawing()) {
        renderer_->render(stage_);
        rememberDrawn();
    }
}

bool FrameLoop::needsDrawing() const {
    // The renderer comparison comes before any stored renderer value is used; drawn_.renderer
    // starts null, so the first frame with a renderer draws.
    return redrawRequested_ || inputArrived_ || stage_.changedSinceDrawn() || drawn_.renderer != renderer_ ||
           drawn_.generation != renderer_->generation() || drawn_.width != renderer_->outputWidth() ||
           drawn_.height != renderer_->outputHeight() || drawn_.stageColor != stage_.color ||
           drawn_.displayChanges != DisplayChanges::count() || drawn_.fonts != &FontRegistry::shared() ||
           drawn_.fontRevision != FontRegistry::shared().revision();
}

void FrameLoop::rememberDrawn() {
    // Read after drawing: what the drawing itself changed (glyphs added to a font page) is on screen.
    stage_.markDrawn();
    drawn_.renderer = renderer_;
    drawn_.generation = renderer_->generation();
    drawn_.width = renderer_->outputWidth();
    drawn_.height = renderer_->outputHeight();
    drawn_.stageColor = stage_.color;
    drawn_.displayChanges = DisplayChanges::count();
    drawn_.fonts = &FontRegistry::shared();
    drawn_.fontRevision = drawn_.fonts->revision();
    redrawRequested_ = false;
    inputArrived_ = false;
    drewLast_ = true;
    ++framesDrawn_;
}

void FrameLoop::runFrames(int count, double seconds) {
    for (int i = 0; i < count; ++i) runFrame(seconds);
}

}  // namespace engine
