#include "trainer/Clock.h"

#include <chrono>
#include <ctime>

namespace tarvik {

std::int64_t SystemClock::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::UtcOffsetMinutes(std::int64_t atMs) const
{
    const std::time_t seconds = std::time_t(atMs / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return int(local.tm_gmtoff / 60);
}

const SystemClock &SystemClock::Instance()
{
    static const SystemClock clock;
    return clock;
}

} // namespace tarvik
