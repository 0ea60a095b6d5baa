#include "history/HistorySchema.h"

#include "history/SqliteConnection.h"

#include <sqlite3.h>

#include <string>

namespace tarvik {

namespace {

// Version 1, as the first Tarvik with a history wrote it.
constexpr const char *CreateVersion1 = R"sql(
CREATE TABLE answers(
    id INTEGER PRIMARY KEY,
    at_ms INTEGER NOT NULL,
    first_value INTEGER NOT NULL,
    first_suit INTEGER NOT NULL,
    second_value INTEGER NOT NULL,
    second_suit INTEGER NOT NULL,
    kind TEXT NOT NULL,
    true_group INTEGER NOT NULL,
    answer_group INTEGER NOT NULL,
    right INTEGER NOT NULL,
    answer_ms INTEGER NOT NULL);
CREATE INDEX answers_kind ON answers(kind, answer_ms);
CREATE INDEX answers_time ON answers(at_ms);
)sql";

// Answers kept from version 1 belong to no run (run_id NULL) and had no
// filters recorded ('').
//
// Each statistic reads one index and never the table; the columns after an
// index's ordering ones let the scope (at_ms, run_id) be checked in the
// index itself:
//   answers_time       the replay in time order, the days, a "since" range
//   answers_kind       the median per kind, walked in answer_ms order
//   answers_group      the median per group, likewise
//   answers_confusion  one GROUP BY pass for every count per kind, group and
//                      cell, and the kinds behind one cell
//   answers_run        "this run", a few hundred rows
constexpr const char *Version1To2 = R"sql(
CREATE TABLE runs(
    id INTEGER PRIMARY KEY,
    started_ms INTEGER NOT NULL);
ALTER TABLE answers ADD COLUMN run_id INTEGER;
ALTER TABLE answers ADD COLUMN filters TEXT NOT NULL DEFAULT '';
DROP INDEX answers_kind;
DROP INDEX answers_time;
CREATE INDEX answers_time ON answers(at_ms, kind, right, answer_ms, run_id);
CREATE INDEX answers_kind ON answers(kind, answer_ms, at_ms, run_id);
CREATE INDEX answers_group ON answers(true_group, answer_ms, at_ms, run_id);
CREATE INDEX answers_confusion ON answers(true_group, answer_group, kind, right, at_ms, run_id);
CREATE INDEX answers_run ON answers(run_id);
)sql";

// A snapshot covers every answer up to covers_ms and no other, and says how
// many those were, so that one gone stale is told by a count.
constexpr const char *Version2To3 = R"sql(
CREATE TABLE snapshots(
    name TEXT PRIMARY KEY,
    covers_answers INTEGER NOT NULL,
    covers_ms INTEGER NOT NULL,
    data TEXT NOT NULL);
)sql";

} // namespace

int HistorySchema::Upgrade(SqliteConnection &db, int from)
{
    // A new file walks the same steps as an old one: one path to keep right.
    struct Step {
        int to;
        const char *sql;
    };
    static constexpr Step steps[] = {{1, CreateVersion1}, {2, Version1To2}, {3, Version2To3}};
    for (const Step &step : steps) {
        if (from >= step.to)
            continue;
        if (int rc = db.Exec(step.sql); rc != SQLITE_OK)
            return rc;
        if (int rc = db.Exec("PRAGMA user_version = " + std::to_string(step.to)); rc != SQLITE_OK)
            return rc;
        from = step.to;
    }
    return SQLITE_OK;
}

} // namespace tarvik
