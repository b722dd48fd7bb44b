// A calendar date and wall-clock time in the player's local time zone.
#pragma once

#include <cstdint>

namespace engine {

// Local time as the player sees it; epochMillis is the same instant in UTC
// milliseconds since 1970, for storing and comparing instants.
struct LocalDateTime {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..60 (leap second)
    int weekday = 4;  // 0 = Sunday .. 6 = Saturday
    int64_t epochMillis = 0;

    bool operator==(const LocalDateTime&) const = default;
};

}  // namespace engine
