#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

// Milliseconds since the epoch, read as UTC calendar time.
class UtcTime {
public:
    static constexpr std::int64_t DayMs = 86'400'000;

    // "2026-12-16T10:15:00.123Z"
    static std::string Iso8601(std::int64_t ms);
    // "20261216-101500", for file names.
    static std::string FileStamp(std::int64_t ms);
    // The UTC midnight that starts the day holding ms.
    static std::int64_t DayStart(std::int64_t ms);
};

} // namespace tarvik
