#pragma once

#include "history/CsvExchange.h"
#include "history/HistoryStatus.h"
#include "trainer/Clock.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace tarvik {

// What a command on the history came to; the command line words it.
struct HistoryCommandResult {
    enum class Fault {
        None,
        History,  // the history could not be used as the command needs: see `status`
        Output,   // the file to write was refused: see `io`
        Input,    // the file to read could not be read: see `io` (or not a regular file)
        Import,   // the file was read and refused: see `import`
    };
    Fault fault = Fault::None;
    HistoryStatus status;
    std::error_code io;
    ImportResult import;
    // Answers (export, import) or kind rows (kinds) written or added.
    std::int64_t count = 0;

    explicit operator bool() const { return fault == Fault::None; }
};

// Where a command writes: a file, replaced atomically, or standard output
// for "-".
struct CommandOutput {
    std::filesystem::path file;
    std::ostream *standardOutput = nullptr;
};

// The history's commands of the command line, run without a window. Each
// opens the history at `history`, does its one job and closes it; none
// starts a run.

// Every answer of every chart, as the statistics window exports them.
HistoryCommandResult ExportAnswers(const std::filesystem::path &history, const CommandOutput &to,
                                   const Clock &clock = SystemClock::Instance());

// One row per chart in the history and hand kind: chart_id, kind, answers,
// right, median_answer_ms, then the memory of the kind as it stands at the
// clock's now: stability_days, difficulty, recall_now (0..1) and due (UTC,
// ISO 8601); the memory's fields are empty for a kind never scored.
HistoryCommandResult ExportKinds(const std::filesystem::path &history, const CommandOutput &to,
                                 const Clock &clock = SystemClock::Instance());

// Adds the answers of a CSV export that the history does not hold yet, in
// their place by time. A faulty line adds nothing of the file. The memory
// snapshots that the new answers fall within are then stale, so each chart's
// memory is rebuilt from its answers the next time it is needed.
HistoryCommandResult ImportAnswers(const std::filesystem::path &history, const std::filesystem::path &from,
                                   const Clock &clock = SystemClock::Instance());

} // namespace tarvik
