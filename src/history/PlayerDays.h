#pragma once

#include <cstdint>

namespace tarvik {

// The player's days: an answer belongs to the calendar date of the clock it
// was given by (its time plus the UTC offset in force then, kept in its
// row), and a day starts at dayStartHour rather than midnight, so that an
// evening's drill running past midnight stays one day. The same rows give
// the same days on any machine, in any time zone.
class PlayerDays {
public:
    static constexpr int DefaultDayStartHour = 4;
    static constexpr std::int64_t DayMs = 86'400'000;
    // The widest UTC offsets any clock is set to, and more: an answer
    // claiming another is not placed on any day.
    static constexpr int MaxUtcOffsetMinutes = 18 * 60;

    // The date (days since 1970-01-01) of the player's day holding atMs.
    static std::int64_t DayOf(std::int64_t atMs, int utcOffsetMinutes, int dayStartHour);
    // The UTC time at which that day starts on a clock at utcOffsetMinutes.
    static std::int64_t StartOf(std::int64_t date, int utcOffsetMinutes, int dayStartHour);
    // The first millisecond of the last `days` days up to the one holding
    // nowMs (today and the days - 1 before it): a scope's sinceMs for "the
    // last N days". A change of summer time within them moves the edge by
    // the change, since only today's offset is known.
    static std::int64_t SinceLastDays(int days, std::int64_t nowMs, int nowUtcOffsetMinutes,
                                      int dayStartHour);
};

} // namespace tarvik
