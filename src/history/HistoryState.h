#pragma once

namespace tarvik {

// Where the history stands after the last thing asked of it. Every state but
// Ok comes with a sentence for the window (History::StatusSentence()).
enum class HistoryState {
    Ok,                // answers are saved in the file
    CorruptMovedAside, // the file was damaged: moved aside, a new history is in use
    ReadOnlyNewer,     // written by a newer Tarvik: read, never written or downgraded
    CannotWrite,       // the file or its folder refuses writes: read only
    Unavailable,       // no file could be opened: this run's answers live in memory
    DiskFull,          // the last answer was not saved: no room left
    Busy,              // the last answer was not saved: another program held the lock
    Failed,            // anything else SQLite reported, in the sentence
};

} // namespace tarvik
