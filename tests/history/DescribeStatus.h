#pragma once

#include "history/HistoryStatus.h"

#include <string>

namespace tarvik::test {

// A status in a failure message: its numbers and the system's words.
inline std::string Describe(const HistoryStatus &status)
{
    return "state " + std::to_string(int(status.state)) + ", problem " +
           std::to_string(int(status.problem)) + ", failed " +
           std::to_string(int(status.failed)) + " (" + status.systemReason + ") at " +
           status.path.string();
}

} // namespace tarvik::test
