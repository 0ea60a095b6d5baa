#pragma once

#include "history/AnswerWriter.h"
#include "history/CsvExchange.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryQueries.h"
#include "history/HistoryStatus.h"
#include "history/PlayerDays.h"
#include "history/Snapshot.h"
#include "history/SnapshotStore.h"
#include "history/Statistics.h"
#include "trainer/AnswerRecord.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// Every scored answer of every chart, kept in an SQLite file, and the
// statistics drawn from it: one face over the parts that do each job.
//   HistoryDatabase  the file's life: opening, recovery, the state as a value
//   AnswerWriter     runs and answers
//   HistoryQueries   the statistics and the replay
//   SnapshotStore    state derived from the answers, kept beside them
//   CsvExchange      export and import
// Nothing here throws or stops the caller: a fault leaves the history in a
// state that Status() describes, and the next call tries again where that
// makes sense. One thread at a time; a second History on the same file
// (another thread, another Tarvik) is fine. A scope's empty chart id is the
// built-in hand groups.
class History {
public:
    History() = default;
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    HistoryState Open(const std::filesystem::path &path, std::int64_t nowMs,
                      const HistoryOptions &options = {});
    void Close();

    std::optional<std::int64_t> StartRun(std::int64_t startedMs) { return m_writer.StartRun(startedMs); }
    std::optional<std::int64_t> CurrentRun() const { return m_writer.CurrentRun(); }
    bool Record(const AnswerRecord &answer) { return m_writer.Record(answer); }
    bool Clear() { return m_writer.Clear(); }

    HistoryState State() const { return m_database.State(); }
    HistoryStatus Status() const { return m_database.Status(); }
    const std::filesystem::path &Path() const { return m_database.Path(); }
    const std::filesystem::path &MovedAsideTo() const { return m_database.MovedAsideTo(); }
    bool SavesToFile() const { return m_database.SavesToFile(); }

    std::int64_t CountAnswers(const Scope &scope = {}) { return m_queries.CountAnswers(scope); }
    StatisticsOverview Overview(const Scope &scope = {}) { return m_queries.Overview(scope); }
    std::vector<KindStatistics> ByKind(const Scope &scope = {}) { return m_queries.ByKind(scope); }
    std::vector<LabelStatistics> ByTruth(const Scope &scope = {}) { return m_queries.ByTruth(scope); }
    ConfusionMatrix Confusion(const Scope &scope = {}) { return m_queries.Confusion(scope); }
    std::vector<KindCount> ConfusionKinds(const std::string &truthLabel,
                                          const std::string &givenLabel, const Scope &scope = {})
    {
        return m_queries.ConfusionKinds(truthLabel, givenLabel, scope);
    }
    std::vector<DayStatistics> ByDay(int days, std::int64_t nowMs, int nowUtcOffsetMinutes,
                                     int dayStartHour = PlayerDays::DefaultDayStartHour,
                                     const Scope &scope = {})
    {
        return m_queries.ByDay(days, nowMs, nowUtcOffsetMinutes, dayStartHour, scope);
    }
    std::vector<std::string> ChartIds() { return m_queries.ChartIds(); }
    bool ForEachAnswer(const std::function<void(const AnswerRecord &)> &visit,
                       const Scope &scope = {})
    {
        return m_queries.ForEachAnswer(visit, scope);
    }
    bool ForEachAnswerAfter(std::int64_t afterMs,
                            const std::function<void(const AnswerRecord &)> &visit,
                            const std::string &chartId = {})
    {
        return m_queries.ForEachAnswerAfter(afterMs, visit, chartId);
    }

    bool SaveSnapshot(std::string_view name, const Snapshot &snapshot)
    {
        return m_snapshots.Save(name, snapshot);
    }
    std::optional<Snapshot> LoadSnapshot(std::string_view name) { return m_snapshots.Load(name); }

    bool ExportCsv(std::ostream &out, const Scope &scope = {}) { return m_csv.Export(out, scope); }
    ImportResult ImportCsv(std::istream &in) { return m_csv.Import(in); }

private:
    HistoryDatabase m_database;
    AnswerWriter m_writer{m_database};
    HistoryQueries m_queries{m_database};
    SnapshotStore m_snapshots{m_database};
    CsvExchange m_csv{m_database};
};

} // namespace tarvik
