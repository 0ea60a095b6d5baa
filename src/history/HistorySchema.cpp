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

// The answers before version 4 were all of the built-in hand groups, whose
// answer i is labelled with the digit i; which cell and grading they had is
// implied (one answer per kind, the most frequent), and no fingerprint was
// taken: '' says so, rather than claim today's chart. The flags were not
// known: 0. The UTC offset, bound as ?1, is the machine's at the upgrade.
//
// true_group and answer_group stay, as the chart's indices of the right and
// the given answer. Each statistic reads one index and never the table; the
// columns after an index's ordering ones let the scope (at_ms, run_id) be
// checked in the index itself:
//   answers_chart_time       the replay in time order, the days (with the
//                            offset), a "since" range, a snapshot's count
//   answers_chart_kind       the median per kind, walked in answer_ms order
//   answers_chart_truth      the median per truth label, likewise
//   answers_chart_confusion  one GROUP BY pass for every count per kind,
//                            label and cell, and the kinds behind one cell
//   answers_run              "this run", a few hundred rows
constexpr const char *Version3To4 = R"sql(
ALTER TABLE answers ADD COLUMN chart_id TEXT NOT NULL DEFAULT 'hand-groups';
ALTER TABLE answers ADD COLUMN chart_fingerprint TEXT NOT NULL DEFAULT '';
ALTER TABLE answers ADD COLUMN truth_label TEXT NOT NULL DEFAULT '';
ALTER TABLE answers ADD COLUMN given_label TEXT NOT NULL DEFAULT '';
ALTER TABLE answers ADD COLUMN cell TEXT NOT NULL DEFAULT '';
ALTER TABLE answers ADD COLUMN grading INTEGER NOT NULL DEFAULT 0;
ALTER TABLE answers ADD COLUMN random_number INTEGER NOT NULL DEFAULT 0;
ALTER TABLE answers ADD COLUMN utc_offset_minutes INTEGER NOT NULL DEFAULT 0;
ALTER TABLE answers ADD COLUMN looked_up INTEGER NOT NULL DEFAULT 0;
ALTER TABLE answers ADD COLUMN repeated INTEGER NOT NULL DEFAULT 0;
UPDATE answers SET truth_label = CAST(true_group AS TEXT),
                   given_label = CAST(answer_group AS TEXT),
                   utc_offset_minutes = ?1;
ALTER TABLE snapshots ADD COLUMN chart_id TEXT NOT NULL DEFAULT 'hand-groups';
DROP INDEX answers_time;
DROP INDEX answers_kind;
DROP INDEX answers_group;
DROP INDEX answers_confusion;
DROP INDEX answers_run;
CREATE INDEX answers_chart_time
    ON answers(chart_id, at_ms, kind, right, answer_ms, utc_offset_minutes, run_id);
CREATE INDEX answers_chart_kind ON answers(chart_id, kind, answer_ms, at_ms, run_id);
CREATE INDEX answers_chart_truth ON answers(chart_id, truth_label, answer_ms, at_ms, run_id);
CREATE INDEX answers_chart_confusion
    ON answers(chart_id, truth_label, given_label, kind, right, at_ms, run_id);
CREATE INDEX answers_run ON answers(run_id, chart_id);
)sql";

// Runs the statements of `sql` one by one, binding ?1 where one takes it.
int RunStep(SqliteConnection &db, std::string_view sql, int legacyUtcOffsetMinutes)
{
    while (!sql.empty()) {
        SqliteStatement statement;
        std::string_view rest;
        int rc = statement.Prepare(db.Handle(), sql, &rest);
        if (rc != SQLITE_OK)
            return rc;
        sql = rest;
        if (!statement.IsPrepared())
            continue; // only blanks were left
        statement.BindNamed("?1", std::int64_t(legacyUtcOffsetMinutes));
        rc = statement.Step();
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace

int HistorySchema::Upgrade(SqliteConnection &db, int from, int legacyUtcOffsetMinutes)
{
    // A new file walks the same steps as an old one: one path to keep right.
    struct Step {
        int to;
        const char *sql;
    };
    static constexpr Step steps[] = {
        {1, CreateVersion1}, {2, Version1To2}, {3, Version2To3}, {4, Version3To4}};
    for (const Step &step : steps) {
        if (from >= step.to)
            continue;
        if (int rc = RunStep(db, step.sql, legacyUtcOffsetMinutes); rc != SQLITE_OK)
            return rc;
        if (int rc = db.Exec("PRAGMA user_version = " + std::to_string(step.to)); rc != SQLITE_OK)
            return rc;
        from = step.to;
    }
    return SQLITE_OK;
}

std::string HistorySchema::LegacyAnswersView(int legacyUtcOffsetMinutes)
{
    // The values of Version3To4, row by row.
    return "CREATE TEMP VIEW IF NOT EXISTS answers AS SELECT id, at_ms, first_value, first_suit,"
           " second_value, second_suit, kind, true_group, answer_group, right, answer_ms, run_id,"
           " filters, 'hand-groups' AS chart_id, '' AS chart_fingerprint,"
           " CAST(true_group AS TEXT) AS truth_label, CAST(answer_group AS TEXT) AS given_label,"
           " '' AS cell, 0 AS grading, 0 AS random_number, " +
           std::to_string(legacyUtcOffsetMinutes) +
           " AS utc_offset_minutes, 0 AS looked_up, 0 AS repeated FROM main.answers";
}

} // namespace tarvik
