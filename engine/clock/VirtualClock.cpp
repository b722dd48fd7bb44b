// The virtual clock for tests.
#include "engine/clock/VirtualClock.h"

namespace engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so January and February count with the year before and a leap day
    // falls at the year's end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: March 1 gives 0 and January 1 gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, using the same March-based years and 400-year eras of 146097 days.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Discounts leap days before dividing: day 1460 is the leap day closing an era's fourth year,
    // and (1460 - 1) / 365 gives 3 where plain division would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds down rather than toward zero: -1 ms falls in day -1, which keeps msOfDay within
// 0..86'399'999.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Local time treated as UTC: a virtual clock has no time zone.
LocalDateTime fromMillis(int64_t ms) {
    LocalDateTime out;
    out.epochMillis = ms;
    int64_t days = floorDiv(ms, 86'400'000);
    int64_t msOfDay = ms - days * 86'400'000;
    civilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(msOfDay / 3'600'000);
    out.minute = static_cast<int>(msOfDay / 60'000 % 60);
    out.second = static_cast<int>(msOfDay / 1000 % 60);
    // days % 7 lies in -6..6, so adding 11 keeps the sum positive; day 0 gives 11 % 7 = 4.
    out.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return out;
}

}  // namespace

VirtualClock::VirtualClock() { setLocalNow(2026, 1, 1, 12, 0, 0); }

LocalDateTime VirtualClock::localNow() {
    // Keep the calendar fields as set, moved on by the elapsed time.
    LocalDateTime base = base_;
    int64_t elapsed = millis_ - baseMillis_;
    // With no time elapsed the fields come back exactly as set, weekday included, instead of being
    // recomputed.
    if (elapsed == 0) return base;
    int64_t asUtc = daysFromCivil(base.year, base.month, base.day) * 86'400'000 +
                    ((base.hour * 60 + base.minute) * 60 + base.second) * 1000LL;
    LocalDateTime out = fromMillis(asUtc + elapsed);
    // Counts on from the epochMillis that was set, which need not equal the calendar fields read
    // as UTC.
    out.epochMillis = base.epochMillis + elapsed;
    return out;
}

void VirtualClock::advanceMillis(int64_t ms) {
    if (ms > 0) millis_ += ms;
}

void VirtualClock::setMillis(int64_t ms) {
    if (ms >= millis_) millis_ = ms;
}

void VirtualClock::setLocalNow(const LocalDateTime& now) {
    base_ = now;
    // Ties base_ to the current count, so localNow adds only time that passes after this call.
    baseMillis_ = millis_;
}

void VirtualClock::setLocalNow(int year, int month, int day, int hour, int minute, int second) {
    int64_t ms = daysFromCivil(year, month, day) * 86'400'000 + ((hour * 60LL + minute) * 60 + second) * 1000;
    setLocalNow(fromMillis(ms));
}

}  // namespace engine
