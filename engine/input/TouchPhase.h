// The phases a touch goes through.
#pragma once

namespace engine {

// Began when the finger (or mouse button) goes down, Moved when it moved,
// Ended when it lifts. A touch that is down but did not move while another
// one changed is reported as Stationary (its previous position equals its
// position), so two-finger gestures still see both fingers while a one-finger
// drag beside a resting finger stays a drag. Cancelled replaces Ended when the
// app takes the touch away (focus lost, background, fullscreen switch, a
// release that never came): the finger did not lift there, so nothing that
// reacts to a press or a tap may act on it.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// Whether the touch is over: lifted or taken away.
constexpr bool isTouchOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

}  // namespace engine
