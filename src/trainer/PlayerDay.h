#pragma once

#include <cstdint>

namespace tarvik {

// A player's day starts at this local hour: an evening session that runs past
// midnight stays one day (Anki's rollover hour).
inline constexpr int DefaultDayStartHour = 4;

// The player's day of an answer: the local calendar date, counted in days
// from 1970-01-01, with each day starting at `dayStartHour` local time. The
// offset is the one in force when the answer was given, kept with it, so the
// day is the same wherever and whenever it is worked out again.
//
//     day = floor((atMs + utcOffsetMinutes * 60 000 - dayStartHour * 3 600 000) / 86 400 000)
//
// The history counts its statistics' days with the same formula in SQL,
// (at_ms + utc_offset_minutes * 60000 - hour * 3600000) / 86400000: SQLite's
// integer division truncates, which agrees with the floor for every answer
// after the first day start of 1970.
constexpr std::int64_t PlayerDay(std::int64_t atMs, int utcOffsetMinutes, int dayStartHour)
{
    constexpr std::int64_t msPerDay = 86'400'000;
    const std::int64_t shifted =
        atMs + std::int64_t(utcOffsetMinutes) * 60'000 - std::int64_t(dayStartHour) * 3'600'000;
    const std::int64_t quotient = shifted / msPerDay;
    return shifted % msPerDay < 0 ? quotient - 1 : quotient;
}

} // namespace tarvik
