// The owning handle to a per-frame callback.
#pragma once

#include "engine/anim/AnimationHandle.h"
#include "engine/anim/FrameCallback.h"

namespace engine {

// Removes the callback when destroyed or overwritten; release() keeps it running unowned.
using FrameCallbackHandle = AnimationHandle<FrameCallback>;

}  // namespace engine
