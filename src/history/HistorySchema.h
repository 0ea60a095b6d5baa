#pragma once

namespace tarvik {

class SqliteConnection;

// The tables of the history file and the steps from each earlier form to the
// current one. The version lives in PRAGMA user_version.
//
// Version 1 had the answers alone: time, the two cards, the kind, the true
// group, the answer, right or wrong and the answer time.
// Version 2 adds the runs of the program, each answer's run and the filters
// in force, and indexes that cover every statistic.
// Version 3 adds the snapshots: state that a caller derived from the answers,
// kept so that a start need not replay them all.
class HistorySchema {
public:
    static constexpr int Version = 3;
    // The answers and runs have kept their form since this version: a file
    // that cannot be upgraded is still read from it on.
    static constexpr int OldestReadable = 2;

    // Brings a database at version `from` (0: nothing yet) to Version. Runs
    // inside the caller's write transaction, so a failed step leaves the file
    // as it was. Returns an SQLite result code.
    static int Upgrade(SqliteConnection &db, int from);
};

} // namespace tarvik
