#pragma once

#include <filesystem>
#include <string>

namespace tarvik {

// Where the history stands after the last thing asked of it.
enum class HistoryState {
    Ok,                // answers are saved in the file
    CorruptMovedAside, // the file was damaged: moved aside, a new history is in use
    ReadOnlyNewer,     // written by a newer Tarvik: read, never written or downgraded
    CannotWrite,       // the file or its folder refuses writes: read only
    Unavailable,       // no file could be opened: this run's answers live in memory
    DiskFull,          // the last thing asked was not done: no room left
    Busy,              // the last thing asked was not done: another program held the lock
    Failed,            // anything else SQLite reported (HistoryStatus::systemReason)
};

// What the history was asked to do when it failed: what was not done.
enum class HistoryOperation {
    None,
    SavingAnswer,
    StartingRun,       // the run is written with the next answer that can be
    Preparing,         // opening could not prepare the file: tried again with the next answer
    ReadingStatistics,
    Exporting,
    Importing,
    Clearing,
};

// Why the file cannot be used as a history, where the reason is ours to
// name; the system's own words, if any, are in HistoryStatus::systemReason.
enum class FileProblem {
    None,
    NoFileNamed,         // opened with an empty path
    IsAFolder,
    NotARegularFile,     // a device, a FIFO, a socket, a link to nothing
    FolderCannotBeMade,  // systemReason: why not
    FolderRefusesWrites, // systemReason: the system's error for the folder
    FileRefusesWrites,   // systemReason: the system's error for the file
    WritesRefused,       // SQLite refused writes, and the system names no cause
    CannotOpen,          // systemReason: the system's or SQLite's words
    Damaged,             // still damaged after a new start
    DamagedNotMovable,   // systemReason: why it could not be moved aside
    JournalNotMovable,   // the file was moved aside, its journal not (systemReason)
};

// The history's state as a value: the window puts it into words.
struct HistoryStatus {
    HistoryState state = HistoryState::Unavailable;
    // Empty when no file is open, or none was named (problem NoFileNamed).
    std::filesystem::path path{};
    // Where a damaged file went; empty when none was moved.
    std::filesystem::path movedAsideTo{};
    // What the last call could not do; None once a call succeeds again.
    HistoryOperation failed = HistoryOperation::None;
    // Why the file is not used as it should be (read only, in memory).
    FileProblem problem = FileProblem::None;
    // The system's or SQLite's own words (strerror, sqlite3_errstr), passed
    // through untranslated: of the failure when `failed` is set, else of
    // the problem.
    std::string systemReason{};

    friend bool operator==(const HistoryStatus &, const HistoryStatus &) = default;
};

} // namespace tarvik
