// The phases a touch goes through.
#pragma once

namespace engine {

// Began when the finger (or mouse button) goes down, Moved while it is down,
// Ended when it lifts. A touch that is down but did not move while another
// one changed is reported as Moved with its previous position equal to its
// position, so two-finger gestures always see both fingers.
enum class TouchPhase { Began, Moved, Ended };

}  // namespace engine
