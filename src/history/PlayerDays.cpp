/*
 * Turns UTC milliseconds into a player's date and back: DayOf shifts then divides, StartOf undoes
 * both, and SinceLastDays chains them.
 */
#include "history/PlayerDays.h"

namespace tarvik {

namespace {

constexpr std::int64_t MinuteMs = 60'000;
constexpr std::int64_t HourMs = 60 * MinuteMs;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // Division truncates toward zero, so -1 / DayMs gives 0; this step makes it day -1. Holds for
    // positive b only.
    if (a % b < 0)
        --q;
    return q;
}

} // namespace

std::int64_t PlayerDays::DayOf(std::int64_t atMs, int utcOffsetMinutes, int dayStartHour)
{
    // With offset 60 and start hour 4, 02:30 UTC is 03:30 local, still the previous day.
    return FloorDiv(atMs + utcOffsetMinutes * MinuteMs - dayStartHour * HourMs, DayMs);
}

std::int64_t PlayerDays::StartOf(std::int64_t date, int utcOffsetMinutes, int dayStartHour)
{
    return date * DayMs + dayStartHour * HourMs - utcOffsetMinutes * MinuteMs;
}

std::int64_t PlayerDays::SinceLastDays(int days, std::int64_t nowMs, int nowUtcOffsetMinutes,
                                       int dayStartHour)
{
    const std::int64_t today = DayOf(nowMs, nowUtcOffsetMinutes, dayStartHour);
    // Today counts as one of the days: 1 gives today's start, 7 goes back six dates.
    return StartOf(today - (days - 1), nowUtcOffsetMinutes, dayStartHour);
}

} // namespace tarvik
