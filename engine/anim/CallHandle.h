// The owning handle to a pending delayed or repeating call.
#pragma once

#include "engine/anim/AnimationHandle.h"
#include "engine/anim/DelayedCall.h"

namespace engine {

// Cancels the call when destroyed or overwritten; release() lets it run unowned.
using CallHandle = AnimationHandle<DelayedCall>;

}  // namespace engine
