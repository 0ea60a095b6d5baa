#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvik {

inline constexpr int GroupCount = 9;

// Which answers a statistic covers: since a time (0 = all time), and
// optionally only one run of the program.
struct Scope {
    std::int64_t sinceMs = 0;
    std::optional<std::int64_t> runId;
};

struct KindStatistics {
    std::string kind;
    std::int64_t answers = 0;
    std::int64_t right = 0;
    std::int64_t wrong = 0;
    double medianAnswerMs = 0;
    std::int64_t lastAnsweredMs = 0;
};

struct GroupStatistics {
    std::int64_t answers = 0;
    double successRate = 0;      // 0..1; 0 when there is no answer
    double medianAnswerMs = 0;   // 0 when there is no answer
};

// counts[trueGroup][answeredGroup]
using ConfusionMatrix = std::array<std::array<std::int64_t, GroupCount>, GroupCount>;

struct KindCount {
    std::string kind;
    std::int64_t count = 0;
};

struct DayStatistics {
    std::int64_t dayStartMs = 0; // UTC midnight
    std::int64_t answers = 0;
    std::int64_t right = 0;
};

// What the statistics window shows at once.
struct StatisticsOverview {
    std::int64_t answers = 0;
    std::vector<KindStatistics> kinds; // in order of kind
    std::array<GroupStatistics, GroupCount> groups{};
    ConfusionMatrix confusion{};
};

} // namespace tarvik
