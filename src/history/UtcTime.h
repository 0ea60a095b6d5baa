#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

// Milliseconds since the epoch, read as UTC calendar time.
class UtcTime {
public:
    static constexpr std::int64_t DayMs = 86'400'000;

    // "2026-12-16T10:15:00.123Z"
    static std::string Iso8601(std::int64_t ms);
    // Reads Iso8601()'s form back, exactly that form; nothing for any other.
    static std::optional<std::int64_t> ParseIso8601(std::string_view text);
    // "20261216-101500", for file names.
    static std::string FileStamp(std::int64_t ms);
    // The UTC midnight that starts the day holding ms.
    static std::int64_t DayStart(std::int64_t ms);
};

} // namespace tarvik
