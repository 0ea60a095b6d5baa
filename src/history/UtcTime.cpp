#include "history/UtcTime.h"

#include <chrono>
#include <cstdio>

namespace tarvik {

namespace {

struct Civil {
    int year;
    unsigned month, day;
    long long hour, minute, second, milli;
};

Civil ToCivil(std::int64_t ms)
{
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds{ms}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> clock{t - day};
    return {int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()),
            clock.hours().count(), clock.minutes().count(), clock.seconds().count(),
            clock.subseconds().count()};
}

} // namespace

std::string UtcTime::Iso8601(std::int64_t ms)
{
    const Civil c = ToCivil(ms);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", c.year, c.month,
                  c.day, c.hour, c.minute, c.second, c.milli);
    return text;
}

std::string UtcTime::FileStamp(std::int64_t ms)
{
    const Civil c = ToCivil(ms);
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02u%02u-%02lld%02lld%02lld", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

std::int64_t UtcTime::DayStart(std::int64_t ms)
{
    // Floor, not truncation: a time before 1970 belongs to the day before.
    std::int64_t day = ms / DayMs;
    if (ms % DayMs < 0)
        --day;
    return day * DayMs;
}

} // namespace tarvik
