#pragma once

#include "trainer/AnswerRecord.h"

#include <cstdint>
#include <optional>

namespace tarvik {

class SqliteConnection;
class SqliteStatement;

// One answer as a row of the answers table: the columns the writer fills,
// the replay and the export read, and the rules a record must keep to be
// written at all.
class AnswerRow {
public:
    // The columns Read() takes, in its order, for a SELECT.
    static constexpr const char *Columns =
        "at_ms, utc_offset_minutes, chart_id, chart_fingerprint, first_value, first_suit,"
        " second_value, second_suit, true_group, answer_group, truth_label, given_label, cell,"
        " grading, random_number, right, answer_ms, looked_up, repeated, filters, run_id";
    static constexpr int ColumnCount = 21;

    // Whether the history keeps the record: two different real cards, answer
    // indices from 0, both labels and the chart id named, a known grading, a
    // UTC offset any clock can have and an answer time from 0. Nothing here
    // knows how many answers a chart has: that is the chart's business.
    static bool CanKeep(const AnswerRecord &answer);

    // Inserts the record as an answer of `runId` (none: of no run); the
    // record's own runId is not looked at. An SQLite result code.
    static int Insert(SqliteConnection &db, const AnswerRecord &answer,
                      std::optional<std::int64_t> runId);

    // The record in the current row of a statement that selected Columns
    // from column `first` on. A row written by a newer Tarvik may hold what
    // no record here can: such values come back as ones CanKeep() refuses
    // (a card of value 0, an index of -1), so that a caller can tell the row
    // apart and still count it.
    static AnswerRecord Read(const SqliteStatement &row, int first = 0);
    // The same into a record of the caller's, whose strings keep their room
    // from row to row: a replay of a million rows allocates next to nothing.
    static void Read(const SqliteStatement &row, AnswerRecord &answer, int first = 0);
};

} // namespace tarvik
