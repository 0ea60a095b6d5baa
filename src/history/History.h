#pragma once

#include "history/AnswerRecord.h"
#include "history/HistoryState.h"
#include "history/Snapshot.h"
#include "history/SqliteConnection.h"
#include "history/Statistics.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvik {

struct HistoryOptions {
    // How long a write waits for another program's lock before giving up.
    int busyTimeoutMs = 2000;
};

// Every scored answer, kept in an SQLite file, and the statistics drawn from
// it. Nothing here throws or stops the caller: a fault leaves the history in
// a state that State() and StatusSentence() describe, and the next call tries
// again where that makes sense. One thread at a time; a second History on the
// same file (another thread, another Tarvik) is fine.
//
// Every call that writes may wait up to busyTimeoutMs for another program's
// lock before it gives up and reports Busy.
class History {
public:
    History() = default;
    ~History();
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    // Opens or creates the file and any missing folders above it. nowMs dates
    // the name under which a damaged file is moved aside.
    HistoryState Open(const std::filesystem::path &path, std::int64_t nowMs,
                      HistoryOptions options = {});
    void Close();

    // Starts this opening's run; later answers belong to it. The run's id, or
    // nothing while the history cannot be written (the run is then written
    // with the next answer that can be).
    std::optional<std::int64_t> StartRun(std::int64_t startedMs);
    std::optional<std::int64_t> CurrentRun() const { return m_runId; }

    // Keeps one answer: one INSERT, its own transaction. False when it was not
    // kept (an invalid record, a read-only history, or a fault: see State()).
    bool Record(const AnswerRecord &answer);

    HistoryState State() const { return m_state; }
    // One plain sentence for the window, naming the file.
    std::string StatusSentence() const;
    const std::filesystem::path &Path() const { return m_path; }
    // Where a damaged file went; empty when none was moved.
    const std::filesystem::path &MovedAsideTo() const { return m_movedAsideTo; }
    // Whether answers reach the file (not memory, not a read-only file).
    bool SavesToFile() const { return m_onDisk && m_writable; }

    // The statistics. Each is aggregate SQL over an index; on a fault they
    // return what an empty history would and set State().
    std::int64_t CountAnswers(const Scope &scope = {});
    // Per kind, per group and the confusion matrix from one pass: what the
    // statistics window shows at once. Each of the three alone costs as much.
    StatisticsOverview Overview(const Scope &scope = {});
    std::vector<KindStatistics> ByKind(const Scope &scope = {});
    std::array<GroupStatistics, GroupCount> ByGroup(const Scope &scope = {});
    ConfusionMatrix Confusion(const Scope &scope = {});
    // The kinds behind one cell of the matrix, most frequent first.
    std::vector<KindCount> ConfusionKinds(int trueGroup, int answered, const Scope &scope = {});
    // The last `days` UTC days up to the one holding nowMs, oldest first,
    // days without answers included.
    std::vector<DayStatistics> ByDay(int days, std::int64_t nowMs, const Scope &scope = {});

    // Every answer in time order, for a scheduler rebuilding its state.
    // Answers of the same millisecond come in a fixed order of their values,
    // so that two replays of the same answers agree.
    bool ForEachAnswer(const std::function<void(const AnswerTrace &)> &visit,
                       const Scope &scope = {});
    // The answers after afterMs in the same order: what a snapshot covering
    // up to afterMs lacks.
    bool ForEachAnswerAfter(std::int64_t afterMs,
                            const std::function<void(const AnswerTrace &)> &visit);

    // Keeps the caller's snapshot under `name`, in place of the one before,
    // when it covers exactly the answers the history holds up to its
    // coversMs. False when it was not kept: it no longer covers them (another
    // Tarvik added or cleared answers meanwhile), or the history cannot be
    // written. Snapshots are a shortcut only: they never change State().
    bool SaveSnapshot(std::string_view name, const Snapshot &snapshot);
    // The snapshot under `name` while it still covers exactly the answers up
    // to its coversMs; nothing once answers were added at or before that
    // time, after Clear(), in a file of another version, or on a fault.
    std::optional<Snapshot> LoadSnapshot(std::string_view name);
    // A header row, then one answer a line in time order (RFC 4180, CRLF).
    bool ExportCsv(std::ostream &out, const Scope &scope = {});
    // Empties the answers and the snapshots made from them; the runs stay.
    bool Clear();

private:
    enum class Fault { None, Busy, DiskFull, CannotWrite, Corrupt, Other };
    static Fault Classify(int rc);

    void OpenFile(bool mayMoveAside);
    void SwitchToReadOnly();
    bool OpenReadOnly(const std::string &whyNotWritable);
    void UseMemory(const std::string &reason);
    int PrepareForWriting();
    bool EnsureWritable(const char *failedWhat);
    int InsertRun();
    int InsertAnswer(const AnswerRecord &answer);
    // Takes in a failed call's result; true when a damaged file was replaced
    // by a new one, so that the caller may try once more.
    bool Failed(int rc, const char *failedWhat);
    bool Recover();
    void Succeeded();
    void RememberIdentity();
    bool SameFileAsOpened() const;
    // Whether the file's snapshots are of the form this code writes.
    bool HasSnapshots() const;

    // " WHERE condition AND <the scope's terms>", or nothing.
    static std::string Where(const Scope &scope, const std::string &condition = {});
    static void BindScope(SqliteStatement &statement, const Scope &scope);
    SqliteStatement *Query(const std::string &sql, const char *failedWhat);
    template <typename Row>
    bool ForEachRow(const std::string &sql, const Scope &scope, const char *failedWhat,
                    const std::function<void(SqliteStatement &)> &bind, Row &&row);

    struct TallyRow {
        int truth;
        int answered;
        std::string kind;
        std::int64_t count;
        std::int64_t right;
        std::int64_t lastMs;
    };
    bool Tally(const Scope &scope, std::vector<TallyRow> &rows);
    // The median answer time for each key of `column` in scope; counts holds
    // how many answers each key has there.
    template <typename Key>
    std::map<Key, double> Medians(const char *column, const std::map<Key, std::int64_t> &counts,
                                  const Scope &scope);
    std::vector<KindStatistics> KindsFrom(const std::vector<TallyRow> &tally, const Scope &scope);
    std::array<GroupStatistics, GroupCount> GroupsFrom(const std::vector<TallyRow> &tally,
                                                       const Scope &scope);
    static ConfusionMatrix ConfusionFrom(const std::vector<TallyRow> &tally);

    SqliteConnection m_db;
    std::filesystem::path m_path;
    HistoryOptions m_options;
    std::int64_t m_nowMs = 0;
    std::error_code m_folderError;

    HistoryState m_state = HistoryState::Unavailable;
    // What a success returns to: Ok, or a lasting condition worth showing.
    HistoryState m_baseState = HistoryState::Unavailable;
    std::string m_baseDetail; // why the base state is what it is
    std::string m_detail;     // the last fault's cause
    std::string m_failedWhat;
    std::filesystem::path m_movedAsideTo;

    bool m_onDisk = false;
    bool m_writable = false;
    bool m_ready = false; // journal mode and schema in place
    std::int64_t m_schemaVersion = 0; // as last read
    std::optional<std::int64_t> m_runId;
    std::optional<std::int64_t> m_runStartedMs;

    bool m_haveIdentity = false;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

} // namespace tarvik
