// Synthetic two-finger pinch: two touches moving apart or together about a centre.
#include "engine/input/PinchEmulator.h"

#include "engine/input/TouchProcessor.h"

#include <algorithm>
#include <cmath>

namespace engine {

PinchEmulator::PinchEmulator(TouchProcessor& touches) : touches_(touches) {}

void PinchEmulator::begin(Point centre) {
    centre_ = centre;
    distance_ = startDistance;
    active_ = true;
    idle_ = 0.0;
    place(TouchPhase::Began);
}

void PinchEmulator::place(TouchPhase phase) {
    const float half = distance_ * 0.5f;
    touches_.enqueue(kFirstTouchId, phase, {centre_.x - half, centre_.y});
    touches_.enqueue(kSecondTouchId, phase, {centre_.x + half, centre_.y});
}

void PinchEmulator::zoom(Point stageCentre, float factor) {
    if (!(factor > 0) || !std::isfinite(factor) || factor == 1.0f) return;
    if (!active_) begin(stageCentre);
    float next = distance_ * factor;
    if (next < minDistance || next > maxDistance) {
        // The fingers would leave the usable range: lift them and start a new
        // pinch at the start distance, so the ratio the handler sees is kept.
        end();
        begin(stageCentre);
        next = distance_ * factor;
    }
    distance_ = next;
    idle_ = 0.0;
    place(TouchPhase::Moved);
}

void PinchEmulator::wheel(Point stageCentre, float notches) {
    if (notches == 0 || !std::isfinite(notches)) return;
    zoom(stageCentre, std::pow(factorPerNotch, notches));
}

void PinchEmulator::advanceTime(double seconds) {
    if (!active_) return;
    idle_ += std::max(seconds, 0.0);
    if (idle_ >= idleTime) end();
}

void PinchEmulator::end() {
    if (!active_) return;
    place(TouchPhase::Ended);
    active_ = false;
}

}  // namespace engine
