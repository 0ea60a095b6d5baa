#include "session/HistoryCommands.h"

#include "history/CsvWriter.h"
#include "history/History.h"
#include "history/UtcTime.h"
#include "session/MemoryKeeper.h"
#include "session/TextFile.h"
#include "trainer/HandKind.h"
#include "trainer/MemoryModel.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace tarvik {

namespace {

// A history file as large as the drill ever makes is read whole; an export
// far larger than that is not an export.
constexpr std::size_t kMaxImportBytes = std::size_t(1) << 30;

bool CanRead(HistoryState state)
{
    return state == HistoryState::Ok || state == HistoryState::ReadOnlyNewer || state == HistoryState::CannotWrite;
}

HistoryCommandResult HistoryFault(const History &history)
{
    HistoryCommandResult result;
    result.fault = HistoryCommandResult::Fault::History;
    result.status = history.Status();
    return result;
}

// Opens the history for a command, refusing a state the command cannot
// work in; a file moved aside as damaged is a fault too: the command would
// otherwise run on the empty history that replaced it.
std::optional<HistoryCommandResult> OpenFor(History &history, const std::filesystem::path &path, const Clock &clock,
                                            bool writing)
{
    HistoryOptions options;
    options.legacyUtcOffsetMinutes = clock.UtcOffsetMinutes(clock.NowMs());
    const HistoryState state = history.Open(path, clock.NowMs(), options);
    if (writing ? state != HistoryState::Ok : !CanRead(state))
        return HistoryFault(history);
    return std::nullopt;
}

HistoryCommandResult Write(const CommandOutput &to, const std::string &text, HistoryCommandResult result)
{
    if (to.standardOutput) {
        *to.standardOutput << text;
        to.standardOutput->flush();
        if (!*to.standardOutput) {
            result.fault = HistoryCommandResult::Fault::Output;
            result.io = std::make_error_code(std::errc::io_error);
        }
        return result;
    }
    if (const std::error_code error = WriteFileAtomically(to.file, text, Overwrite::Replace)) {
        result.fault = HistoryCommandResult::Fault::Output;
        result.io = error;
    }
    return result;
}

std::string Decimal(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

} // namespace

HistoryCommandResult ExportAnswers(const std::filesystem::path &historyPath, const CommandOutput &to,
                                   const Clock &clock)
{
    History history;
    if (auto fault = OpenFor(history, historyPath, clock, false))
        return *fault;
    std::ostringstream text;
    Scope everything;
    everything.everyChart = true;
    if (!history.ExportCsv(text, everything))
        return HistoryFault(history);
    HistoryCommandResult result;
    result.count = history.CountAnswers(everything);
    return Write(to, text.str(), result);
}

HistoryCommandResult ExportKinds(const std::filesystem::path &historyPath, const CommandOutput &to,
                                 const Clock &clock)
{
    History history;
    if (auto fault = OpenFor(history, historyPath, clock, false))
        return *fault;
    const std::int64_t nowMs = clock.NowMs();

    std::ostringstream text;
    CsvWriter csv(text);
    for (const char *column : {"chart_id", "kind", "answers", "right", "median_answer_ms", "stability_days",
                               "difficulty", "recall_now", "due"})
        csv.Field(column);
    csv.EndRow();

    HistoryCommandResult result;
    for (const std::string &chartId : history.ChartIds()) {
        MemoryModel memory;
        MemoryKeeper(memory, chartId).Restore(&history);
        Scope scope;
        scope.chartId = chartId;
        std::map<std::string, KindStatistics> byKind;
        for (KindStatistics &stats : history.ByKind(scope))
            byKind.emplace(stats.kind, std::move(stats));

        for (int id = 0; id < HandKind::Count; ++id) {
            const HandKind kind(id);
            const std::string name = kind.Text();
            const auto stats = byKind.find(name);
            csv.Field(CsvExchange::SpreadsheetSafe(chartId));
            csv.Field(name);
            csv.Field(stats == byKind.end() ? 0 : stats->second.answers);
            csv.Field(stats == byKind.end() ? 0 : stats->second.right);
            csv.Field(stats == byKind.end() ? std::string() : Decimal(stats->second.medianAnswerMs, 0));
            const MemoryState &state = memory.State(kind);
            if (state.seen) {
                csv.Field(Decimal(state.stability, 3));
                csv.Field(Decimal(state.difficulty, 3));
                csv.Field(Decimal(memory.RecallNow(kind, nowMs), 4));
                const std::optional<std::int64_t> due = memory.DueAtMs(kind);
                csv.Field(due ? UtcTime::Iso8601(*due) : std::string());
            } else {
                for (int empty = 0; empty < 4; ++empty)
                    csv.Field(std::string_view());
            }
            csv.EndRow();
            ++result.count;
        }
    }
    return Write(to, text.str(), result);
}

HistoryCommandResult ImportAnswers(const std::filesystem::path &historyPath, const std::filesystem::path &from,
                                   const Clock &clock)
{
    HistoryCommandResult result;
    // Read first: a file that cannot be read leaves the history untouched.
    const FileRead read = ReadSmallFile(from, kMaxImportBytes);
    if (read.error != FileReadError::None) {
        result.fault = HistoryCommandResult::Fault::Input;
        result.io = read.error == FileReadError::Io         ? read.io
                    : read.error == FileReadError::TooLarge ? std::make_error_code(std::errc::file_too_large)
                                                            : std::make_error_code(std::errc::invalid_argument);
        return result;
    }
    History history;
    if (auto fault = OpenFor(history, historyPath, clock, true))
        return *fault;
    std::istringstream in(read.text);
    result.import = history.ImportCsv(in);
    if (!result.import.Ok()) {
        result.fault = result.import.problem == ImportProblem::NotSaved ? HistoryCommandResult::Fault::History
                                                                         : HistoryCommandResult::Fault::Import;
        result.status = history.Status();
        return result;
    }
    result.count = result.import.added;
    return result;
}

} // namespace tarvik
