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
class HistorySchema {
public:
    static constexpr int Version = 2;

    // Brings a database at version `from` (0: nothing yet) to Version. Runs
    // inside the caller's write transaction, so a failed step leaves the file
    // as it was. Returns an SQLite result code.
    static int Upgrade(SqliteConnection &db, int from);
};

} // namespace tarvik
