// The steps of one frame, in the order the frame loop runs them.
#pragma once

namespace engine {

enum class FramePhase { Events, Touches, Clock, HttpCompletions, Render };

}  // namespace engine
