// The fixed order of one frame.
#include "engine/app/FrameLoop.h"

#include "engine/display/Stage.h"
#include "engine/render/RenderBackend.h"
#include "engine/services/Services.h"
#include "engine/clock/VirtualClock.h"

#include <cmath>

namespace engine {

FrameLoop::FrameLoop(Stage& stage, RenderBackend* renderer)
    : stage_(stage), renderer_(renderer), touches_(&stage), pinch_(touches_) {}

void FrameLoop::runFrame(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    if (drivesVirtualClock_) {
        if (auto* clock = dynamic_cast<VirtualClock*>(&services().clock())) {
            // Whole milliseconds, rounded on the running total so 1/60 s frames do not drift.
            const auto before = static_cast<int64_t>(std::llround(elapsed_ * 1000.0));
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
    pinch_.advanceTime(seconds);
    touches_.advanceTime(seconds);
    deletions_.drain();

    enter(FramePhase::Clock);
    juggler_.advanceTime(seconds);
    services().sound().update(services().clock().millisSinceStart());
    notificationWait_ -= seconds;
    if (notificationWait_ <= 0) {
        notificationWait_ = kNotificationInterval;
        if (NotificationService* n = services().notifications()) n->update();
    }
    deletions_.drain();

    enter(FramePhase::HttpCompletions);
    services().http().deliverCompletions();
    deletions_.drain();

    enter(FramePhase::Render);
    if (renderer_) renderer_->render(stage_);
}

void FrameLoop::runFrames(int count, double seconds) {
    for (int i = 0; i < count; ++i) runFrame(seconds);
}

}  // namespace engine
