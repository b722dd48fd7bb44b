// The clock service: milliseconds since start-up and the local date and time.
#pragma once

#include <cstdint>

#include "engine/clock/LocalDateTime.h"

namespace engine {

// Nothing in the game reads the system clock directly; it asks this service,
// so tests can drive time with a VirtualClock.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic milliseconds since the app started; never goes backwards.
    virtual int64_t millisSinceStart() = 0;

    // The local calendar date and time now.
    virtual LocalDateTime localNow() = 0;
};

}  // namespace engine
