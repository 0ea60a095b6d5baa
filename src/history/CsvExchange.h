#pragma once

#include "history/Statistics.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace tarvik {

class HistoryDatabase;

// Why an import added nothing.
enum class ImportProblem {
    None,
    Malformed,     // quotes or line ends not as RFC 4180 has them
    MissingColumn, // the header lacks a column the answers need
    FieldCount,    // a line with more or fewer fields than the header
    BadValue,      // a field that does not read as its column's values
    NotAnAnswer,   // the values read, but are no answer the history keeps
    NotSaved,      // the history could not take them: its status says why
};

struct ImportResult {
    ImportProblem problem = ImportProblem::None;
    std::int64_t added = 0;
    // Answers the history held already (ExportCsv's identity of an answer).
    std::int64_t duplicates = 0;
    // The first line at fault, the header being line 1; 0 when none is.
    std::int64_t line = 0;
    // The column at fault, as the header names it.
    std::string column;

    bool Ok() const { return problem == ImportProblem::None; }
};

// The answers as CSV, for a spreadsheet or for another Tarvik.
//
// One answer a row: time (ISO 8601, UTC), utc_offset_minutes, run (this
// history's), chart_id, chart_fingerprint, first_card and second_card ("Ah",
// "Td"), kind, truth and given (the chart's indices), truth_label and
// given_label, cell, grading ("most-frequent", "any-played",
// "random-number"), random_number, right, answer_ms, looked_up, repeated
// (0 or 1) and filters. RFC 4180: quoted where needed, CRLF.
//
// No text reaches a spreadsheet as a formula: a text field that begins with
// =, +, -, @, a tab, a CR or an apostrophe is written after an apostrophe,
// which spreadsheets take for "text follows", and an import removes exactly
// that one apostrophe. Numbers are written bare, a minus included.
//
// An answer's identity, for an import, is its time, chart, two cards, given
// label and answer time: an import adds the answers of each identity that
// the history does not hold yet, as often as the file has them, so that
// importing a file twice adds nothing the second time.
class CsvExchange {
public:
    explicit CsvExchange(HistoryDatabase &database) : m_database(database) {}

    // A header row, then the answers in scope in time order (every chart's:
    // chart after chart). False on a fault or when the stream fails.
    bool Export(std::ostream &out, const Scope &scope);
    // Adds the answers of a file Export() wrote, here or in another Tarvik,
    // all of them or none: one transaction, and the first line that does not
    // read stops it. The answers keep their times, so they fall among the
    // others in time order, and belong to no run of this history. Columns
    // beyond those read are passed over; `run` is not read, `kind` only
    // checked against the cards.
    ImportResult Import(std::istream &in);

    // The apostrophe rule above, both ways.
    static std::string SpreadsheetSafe(std::string_view text);
    static std::string FromSpreadsheetSafe(std::string_view text);

private:
    HistoryDatabase &m_database;
};

} // namespace tarvik
