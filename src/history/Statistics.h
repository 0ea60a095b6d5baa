#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvik {

// Which answers a statistic covers: one chart's, since a time (0 = all
// time), and optionally only one run of the program.
struct Scope {
    // Empty: the built-in hand groups, the chart of the main drill.
    std::string chartId{};
    std::int64_t sinceMs = 0;
    std::optional<std::int64_t> runId{};
    // Every chart's answers, chartId left aside: what an export of the whole
    // history writes, chart after chart.
    bool everyChart = false;
};

struct KindStatistics {
    std::string kind;
    std::int64_t answers = 0;
    std::int64_t right = 0;
    std::int64_t wrong = 0;
    double medianAnswerMs = 0;
    std::int64_t lastAnsweredMs = 0;
};

// The answers whose right answer carried one label of the chart.
struct LabelStatistics {
    std::string label;
    std::int64_t answers = 0;
    double successRate = 0;    // 0..1
    double medianAnswerMs = 0;
};

// How often an answer with `truthLabel` right was answered `givenLabel`.
struct ConfusionCell {
    std::string truthLabel;
    std::string givenLabel;
    std::int64_t count = 0;

    friend bool operator==(const ConfusionCell &, const ConfusionCell &) = default;
};

// The cells that have answers, in order of truth label, then given label.
// The labels are the rows' own: a caller orders them by its chart and shows
// those it does not know (another chart's, a newer Tarvik's) apart or not.
using ConfusionMatrix = std::vector<ConfusionCell>;

// How often one kind with `truthLabel` right was answered `givenLabel`: the
// confusion matrix split by kind.
struct KindConfusion {
    std::string kind;
    std::string truthLabel;
    std::string givenLabel;
    std::int64_t count = 0;

    friend bool operator==(const KindConfusion &, const KindConfusion &) = default;
};

struct KindCount {
    std::string kind;
    std::int64_t count = 0;
};

// One of the player's days (PlayerDays.h).
struct DayStatistics {
    // Its calendar date, as days since 1970-01-01.
    std::int64_t date = 0;
    // When it starts, under the UTC offset the question was asked with.
    std::int64_t dayStartMs = 0;
    std::int64_t answers = 0;
    std::int64_t right = 0;
};

// What the statistics window shows at once.
struct StatisticsOverview {
    std::int64_t answers = 0;
    std::vector<KindStatistics> kinds;   // in order of kind
    std::vector<LabelStatistics> truths; // in order of label
    ConfusionMatrix confusion;
    // In order of truth label, given label, then kind.
    std::vector<KindConfusion> kindConfusion;
};

} // namespace tarvik
