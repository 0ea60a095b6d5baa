#pragma once

#include "history/HistoryStatus.h"
#include "history/SqliteConnection.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace tarvik {

struct HistoryOptions {
    // How long a write waits for another program's lock before giving up.
    int busyTimeoutMs = 2000;
    // The UTC offset, in minutes, given to the answers of a file from before
    // offsets were kept (version 3 and older): the machine's own when it
    // upgrades the file, the best guess there is.
    int legacyUtcOffsetMinutes = 0;
};

// The history file's life: opening it (or, failing that, a history in
// memory for this run), preparing it for writing, telling faults apart,
// moving a damaged file aside and starting anew, and the state that results,
// as a value. The parts that write and read (AnswerWriter, HistoryQueries,
// SnapshotStore, CsvExchange) go through it.
//
// Nothing here throws or stops the caller: a fault leaves a state that
// Status() describes, and the next call tries again where that makes sense.
class HistoryDatabase {
public:
    HistoryDatabase() = default;
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    // Opens or creates the file and any missing folders above it; anything
    // there but a regular file (a folder, a device, a FIFO) is left as it
    // is. nowMs dates the name under which a damaged file is moved aside.
    HistoryState Open(const std::filesystem::path &path, std::int64_t nowMs,
                      const HistoryOptions &options);
    void Close();

    HistoryState State() const { return m_state; }
    HistoryStatus Status() const;
    const std::filesystem::path &Path() const { return m_path; }
    const std::filesystem::path &MovedAsideTo() const { return m_movedAsideTo; }
    // Whether answers reach the file (not memory, not a read-only file).
    bool SavesToFile() const { return m_onDisk && m_writable; }
    const HistoryOptions &Options() const { return m_options; }

    // ---- For the parts that write and read ----

    SqliteConnection &Connection() { return m_db; }
    bool IsOpen() const { return m_db.IsOpen(); }
    // Which database this is: it changes whenever another takes its place
    // (a damaged file replaced, memory instead of a file), so that what was
    // written to the one before (a run) can be written again.
    std::uint64_t Generation() const { return m_generation; }
    // Whether the file has the current form, snapshots included.
    bool IsCurrentForm() const;
    // Later than any time seen so far: the date of a damaged file moved aside.
    void NoteTime(std::int64_t ms);

    // The file prepared for writing (WAL, the current schema); false when it
    // cannot be written now, with the state saying why.
    bool EnsureWritable(HistoryOperation operation);
    // Whether it is writable and prepared, without trying to make it so.
    bool IsWritable() const { return m_db.IsOpen() && m_writable && m_ready; }
    // Takes in a failed call's result code; true when a damaged file was
    // replaced by a new one, so that the caller may try once more.
    bool Failed(int rc, HistoryOperation operation);
    void Succeeded();

    // Runs a query, calling `bind` once and `row` for each row; false, with
    // the state set, on a fault.
    bool ForEachRow(const std::string &sql, HistoryOperation operation,
                    const std::function<void(SqliteStatement &)> &bind,
                    const std::function<void(SqliteStatement &)> &row);

private:
    enum class Fault { None, Busy, DiskFull, CannotWrite, Corrupt, Other };
    static Fault Classify(int rc);

    struct Problem {
        FileProblem problem = FileProblem::None;
        std::string systemReason;
    };
    static Problem WhyNotWritable(const std::filesystem::path &path);
    Problem WhyNotOpened(const std::string &sqliteReason) const;

    void OpenFile(bool mayMoveAside);
    void SwitchToReadOnly();
    bool OpenReadOnly(const Problem &whyNotWritable);
    void UseMemory(const Problem &why);
    // Older forms read through a view in the current one until upgraded.
    void ReadAsCurrentForm(std::int64_t version);
    int PrepareForWriting();
    int Prepare();
    bool Recover();
    void RememberIdentity();
    bool SameFileAsOpened() const;
    SqliteStatement *Query(const std::string &sql, HistoryOperation operation);

    SqliteConnection m_db;
    std::filesystem::path m_path;
    HistoryOptions m_options;
    std::int64_t m_nowMs = 0;
    std::error_code m_folderError;
    bool m_noFileNamed = false;

    HistoryState m_state = HistoryState::Unavailable;
    // What a success returns to: Ok, or a lasting condition worth showing.
    HistoryState m_baseState = HistoryState::Unavailable;
    Problem m_baseProblem;     // why the base state is what it is
    std::string m_failureReason; // the last fault's cause
    HistoryOperation m_failed = HistoryOperation::None;
    std::filesystem::path m_movedAsideTo;

    bool m_onDisk = false;
    bool m_writable = false;
    bool m_ready = false; // journal mode and schema in place
    bool m_legacyView = false;
    std::int64_t m_schemaVersion = 0; // as last read
    std::uint64_t m_generation = 0;

    bool m_haveIdentity = false;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

} // namespace tarvik
