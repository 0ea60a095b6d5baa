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

std::optional<std::int64_t> UtcTime::ParseIso8601(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SS.mmmZ, every digit in its place.
    constexpr std::string_view form = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != form.size())
        return std::nullopt;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == 'd' ? !digit : text[i] != form[i])
            return std::nullopt;
    }
    const auto number = [text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    using namespace std::chrono;
    const year_month_day date{year(number(0, 4)), month(unsigned(number(5, 2))),
                              day(unsigned(number(8, 2)))};
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const std::int64_t days = sys_days(date).time_since_epoch().count();
    return ((days * 24 + hour) * 60 + minute) * 60'000LL + second * 1000LL + number(20, 3);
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
