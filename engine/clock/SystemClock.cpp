// The desktop clock.
#include "engine/clock/SystemClock.h"

#include <ctime>

namespace engine {

// Serves two independent times: milliseconds elapsed since construction, measured on the steady
// clock, and calendar time, read afresh from the system clock and broken down by toLocal. Only the
// starting point is stored.
SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

int64_t SystemClock::millisSinceStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

LocalDateTime SystemClock::localNow() {
    auto now = std::chrono::system_clock::now();
    return toLocal(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

LocalDateTime SystemClock::toLocal(int64_t epochMillis) {
    // Floor division so instants before 1970 still land in the right second.
    int64_t seconds = epochMillis / 1000;
    // -1 / 1000 truncates to 0, so the negative remainder moves it down to -1, the second that
    // holds that instant.
    if (epochMillis % 1000 < 0) --seconds;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    LocalDateTime out;
    out.epochMillis = epochMillis;
    // On failure only epochMillis is filled in; the calendar fields keep their 1970 defaults.
    if (localtime_r(&t, &tm) == nullptr) return out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.weekday = tm.tm_wday;
    return out;
}

}  // namespace engine
