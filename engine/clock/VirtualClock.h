// A clock that only moves when told to: the test double for Clock.
#pragma once

#include "engine/clock/Clock.h"

namespace engine {

// Starts at 0 ms and at a fixed local date; tests advance it explicitly.
// Advancing also moves the local time by the same amount.
class VirtualClock : public Clock {
public:
    VirtualClock();

    int64_t millisSinceStart() override { return millis_; }
    LocalDateTime localNow() override;

    // Negative steps are ignored: the millisecond clock never goes backwards.
    void advanceMillis(int64_t ms);
    void setMillis(int64_t ms);

    // Sets the local date and time; later advances move on from it.
    void setLocalNow(const LocalDateTime& now);
    // Convenience: sets a local date and time (weekday and epochMillis are
    // worked out as if local time were UTC).
    void setLocalNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

private:
    int64_t millis_ = 0;
    LocalDateTime base_;
    int64_t baseMillis_ = 0;  // millis_ when base_ was set
};

}  // namespace engine
