#pragma once

#include <string>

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
// Version 4 keeps answers of any chart: per answer the chart and its
// fingerprint, the labels of the right and the given answer, the cell, how
// it was graded, the UTC offset of the player's clock and whether the answer
// was looked up or repeated; per snapshot its chart; indexes per chart.
class HistorySchema {
public:
    static constexpr int Version = 4;
    // The answers have kept one form from version 2 to 3 and are read in the
    // current one through a view (LegacyAnswersView): a file that cannot be
    // upgraded is still read from version 2 on.
    static constexpr int OldestReadable = 2;

    // Brings a database at version `from` (0: nothing yet) to Version. Runs
    // inside the caller's write transaction, so a failed step leaves the file
    // as it was. Answers kept before version 4 take legacyUtcOffsetMinutes as
    // their clock's offset. Returns an SQLite result code.
    static int Upgrade(SqliteConnection &db, int from, int legacyUtcOffsetMinutes);

    // A temporary view named `answers` that shows a version 2 or 3 file's
    // answers with the columns of the current form, as the upgrade would
    // fill them; it hides the file's own table from unqualified names.
    static std::string LegacyAnswersView(int legacyUtcOffsetMinutes);
};

} // namespace tarvik
