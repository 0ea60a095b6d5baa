#pragma once

#include <cstdint>
#include <string>

namespace tarvik {

// State a caller derived from one chart's answers, kept in the history file
// so that a start replays only the answers after it. The history never reads
// data: it only tells whether the answers it covers are still the ones there.
struct Snapshot {
    // How many of the chart's answers it was made from: every one up to
    // coversMs, whatever its values, and no other.
    std::int64_t coversAnswers = 0;
    std::int64_t coversMs = 0;
    std::string data{};
    // Empty: the built-in hand groups, which a load gives back as empty.
    std::string chartId{};

    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

} // namespace tarvik
