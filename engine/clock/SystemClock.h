// The desktop clock: a steady millisecond counter and the OS's local time.
#pragma once

#include <chrono>

#include "engine/clock/Clock.h"

namespace engine {

// Milliseconds come from a steady clock (immune to wall-clock changes);
// the local date and time from the OS's time zone rules.
class SystemClock : public Clock {
public:
    SystemClock();

    int64_t millisSinceStart() override;
    LocalDateTime localNow() override;

    // Converts an instant (UTC ms since 1970) to local time; used by localNow.
    static LocalDateTime toLocal(int64_t epochMillis);

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
