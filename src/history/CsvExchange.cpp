/*
 * Writes the answers in a scope as CSV and reads such a file back in one transaction. Export takes
 * rows straight from the database and writes them in the order of Column. Import finds the columns
 * by their header names, turns each row into a record with ReadAnswer, then compares how often the
 * file and the history hold that answer to decide between adding it and counting a duplicate. Any
 * fault on the way rolls everything back, so a result with a problem reports nothing added.
 */
#include "history/CsvExchange.h"

#include "history/AnswerRow.h"
#include "history/CsvReader.h"
#include "history/CsvWriter.h"
#include "history/HistoryDatabase.h"
#include "history/ScopeClause.h"
#include "history/UtcTime.h"
#include "trainer/Combo.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <map>
#include <optional>

namespace tarvik {

namespace {

// The columns in the order Export() writes them.
enum Column {
    // These values index ColumnNames and ColumnPlaces, and Export writes its fields in the same
    // order without naming them. A new column has to go into all three at the same position.
    Time, UtcOffset, Run, ChartId, Fingerprint, FirstCard, SecondCard, Kind, Truth, Given,
    TruthLabel, GivenLabel, Cell, Grading, RandomNumber, Right, AnswerMs, LookedUp, Repeated,
    Filters, ColumnCount
};
// The array's size comes from the enum, so a name left out would still compile and leave a null
// pointer at the end.
constexpr std::array<const char *, ColumnCount> ColumnNames = {
    "time", "utc_offset_minutes", "run", "chart_id", "chart_fingerprint", "first_card",
    "second_card", "kind", "truth", "given", "truth_label", "given_label", "cell", "grading",
    "random_number", "right", "answer_ms", "looked_up", "repeated", "filters"};

// In the order of GradingMode.
constexpr std::array<std::string_view, 3> GradingWords = {"most-frequent", "any-played",
                                                          "random-number"};

// The apostrophe itself is in the set so that text survives the round trip: 'abc is written as
// ''abc, and taking one off gives 'abc again.
bool NeedsApostrophe(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r'").find(text.front()) != std::string_view::npos;
}

// A card as its notation; one this Tarvik does not know as its stored
// numbers, which no import takes for a card.
std::string CardField(std::int64_t value, std::int64_t suit)
{
    if (value >= 1 && value <= 13 && suit >= 0 && suit <= 3)
        return CardText(PlayingCard{CardValue(value), CardSuit(suit)});
    // Value 14 with suit 2 comes out as 14/2, so the stored numbers stay readable in the file.
    return std::to_string(value) + "/" + std::to_string(suit);
}

// The whole text has to be one number: 12a stops before the end, a leading space or plus sign is
// no number to from_chars, and a value beyond 64 bits gives an error.
std::optional<std::int64_t> Number(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Exactly what Export writes for a bool; true, 01 or an empty field is refused.
std::optional<bool> Flag(std::string_view text)
{
    if (text == "0")
        return false;
    if (text == "1")
        return true;
    return std::nullopt;
}

// The range is checked before the cast, so 4294967296 is refused and not read as 0.
std::optional<int> SmallNumber(std::string_view text)
{
    const std::optional<std::int64_t> value = Number(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return int(*value);
}

// Which field of a row holds each column; a column not in the header, -1.
using ColumnPlaces = std::array<int, ColumnCount>;

// The column counts only with BadValue; for other problems Import leaves the name empty.
struct RowFault {
    ImportProblem problem;
    Column column;
};

// The answer in one row, or what is wrong with it.
std::optional<RowFault> ReadAnswer(const std::vector<std::string> &fields,
                                   const ColumnPlaces &places, AnswerRecord &answer)
{
    // The column must have a place: -1 would become a huge index. Import makes sure of that for
    // all but Run and Kind, and has checked that the row is as long as the header. One leading
    // apostrophe comes off whatever the column, so '5 reads as 5.
    const auto text = [&](Column column) {
        return CsvExchange::FromSpreadsheetSafe(fields[std::size_t(places[column])]);
    };
    const auto bad = [](Column column) { return RowFault{ImportProblem::BadValue, column}; };

    // Import reuses one record for all rows; this clears what the last one left.
    answer = {};
    const std::optional<std::int64_t> at = UtcTime::ParseIso8601(text(Time));
    if (!at)
        return bad(Time);
    answer.atMs = *at;
    const std::optional<int> offset = SmallNumber(text(UtcOffset));
    if (!offset)
        return bad(UtcOffset);
    answer.utcOffsetMinutes = *offset;
    answer.chartId = text(ChartId);
    answer.chartFingerprint = text(Fingerprint);
    const std::optional<PlayingCard> first = ParseCard(text(FirstCard));
    if (!first)
        return bad(FirstCard);
    const std::optional<PlayingCard> second = ParseCard(text(SecondCard));
    if (!second)
        return bad(SecondCard);
    answer.hand = {*first, *second};
    const std::optional<int> truth = SmallNumber(text(Truth));
    if (!truth)
        return bad(Truth);
    answer.truth = *truth;
    const std::optional<int> given = SmallNumber(text(Given));
    if (!given)
        return bad(Given);
    answer.given = *given;
    answer.truthLabel = text(TruthLabel);
    answer.givenLabel = text(GivenLabel);
    answer.cell = text(Cell);
    const std::string grading = text(Grading);
    // The position of the word is the mode: any-played is found at 1 and becomes GradingMode(1).
    // An unknown word runs to 3, the size of the list.
    std::size_t mode = 0;
    while (mode < GradingWords.size() && GradingWords[mode] != grading)
        ++mode;
    if (mode == GradingWords.size())
        return bad(Grading);
    answer.grading = GradingMode(mode);
    const std::optional<int> random = SmallNumber(text(RandomNumber));
    if (!random)
        return bad(RandomNumber);
    answer.randomNumber = *random;
    const std::optional<bool> right = Flag(text(Right));
    if (!right)
        return bad(Right);
    answer.right = *right;
    const std::optional<std::int64_t> answerMs = Number(text(AnswerMs));
    if (!answerMs)
        return bad(AnswerMs);
    answer.answerMs = *answerMs;
    const std::optional<bool> lookedUp = Flag(text(LookedUp));
    if (!lookedUp)
        return bad(LookedUp);
    answer.lookedUp = *lookedUp;
    const std::optional<bool> repeated = Flag(text(Repeated));
    if (!repeated)
        return bad(Repeated);
    answer.repeated = *repeated;
    answer.filters = text(Filters);

    // Each value has read well by now, but together they may still be no answer, such as the same
    // card twice or a negative index. No single column is to blame, so Time only fills the place.
    if (!AnswerRow::CanKeep(answer))
        return RowFault{ImportProblem::NotAnAnswer, Time};
    // The kind is the cards': one that says otherwise was edited by hand.
    if (places[Kind] >= 0 && text(Kind) != answer.Kind().Text())
        return bad(Kind);
    return std::nullopt;
}

// The identity of an answer, for telling the same answer apart from another.
std::string Identity(const AnswerRecord &answer)
{
    return answer.chartId + '\n' + std::to_string(answer.atMs) + '\n' +
           CardText(answer.hand.first) + CardText(answer.hand.second) + '\n' + answer.givenLabel +
           '\n' + std::to_string(answer.answerMs);
}

} // namespace

// Only the first character matters: -60 as text becomes '-60, while 10-60 stays as it is.
std::string CsvExchange::SpreadsheetSafe(std::string_view text)
{
    return NeedsApostrophe(text) ? "'" + std::string(text) : std::string(text);
}

// Takes one apostrophe off whatever follows it, so 'abc typed by hand reads as abc.
std::string CsvExchange::FromSpreadsheetSafe(std::string_view text)
{
    return std::string(!text.empty() && text.front() == '\'' ? text.substr(1) : text);
}

bool CsvExchange::Export(std::ostream &out, const Scope &scope)
{
    CsvWriter csv(out);
    for (const char *name : ColumnNames)
        csv.Field(name);
    csv.EndRow();
    const auto text = [&csv](std::string_view value) { csv.Field(SpreadsheetSafe(value)); };
    // One record serves all rows, so its strings can reuse their room.
    AnswerRecord answer;
    const bool ok = m_database.ForEachRow(
        std::string("SELECT ") + AnswerRow::Columns + ", kind FROM answers" +
            ScopeClause::Where(scope) +
            (scope.everyChart ? " ORDER BY chart_id, at_ms, id" : " ORDER BY at_ms, id"),
        HistoryOperation::Exporting,
        [&](SqliteStatement &statement) { ScopeClause::Bind(statement, scope); },
        [&](SqliteStatement &row) {
            // The record holds replaced values where a stored number did not fit, so cards,
            // indices, grading, offset and random number are taken from the row itself below.
            AnswerRow::Read(row, answer);
            csv.Field(UtcTime::Iso8601(answer.atMs));
            csv.Field(row.Int(1)); // as stored, whatever a newer Tarvik put there
            if (answer.runId == 0)
                csv.Field(std::string_view());
            else
                csv.Field(answer.runId);
            text(answer.chartId);
            text(answer.chartFingerprint);
            text(CardField(row.Int(4), row.Int(5)));
            text(CardField(row.Int(6), row.Int(7)));
            // The kind was selected after the 21 columns of Columns, which take 0 to 20, so it is
            // column 21.
            text(row.Text(AnswerRow::ColumnCount));
            csv.Field(row.Int(8));
            csv.Field(row.Int(9));
            text(answer.truthLabel);
            text(answer.givenLabel);
            text(answer.cell);
            // 0 to 2 have words. A higher number is written bare, and Import refuses it because it
            // matches no word.
            const std::int64_t grading = row.Int(13);
            if (grading >= 0 && grading < std::int64_t(GradingWords.size()))
                text(GradingWords[std::size_t(grading)]);
            else
                csv.Field(grading);
            csv.Field(row.Int(14));
            csv.Field(std::int64_t(answer.right));
            csv.Field(answer.answerMs);
            csv.Field(std::int64_t(answer.lookedUp));
            csv.Field(std::int64_t(answer.repeated));
            text(answer.filters);
            csv.EndRow();
        });
    // The query can run to its end although the stream failed on the way, so both are asked.
    return ok && out.good();
}

// The header is checked before the database is touched, so a file of the wrong kind fails without
// a transaction. From BEGIN on, each failing path has to leave through abandon, or the transaction
// would stay open.
ImportResult CsvExchange::Import(std::istream &in)
{
    const auto failed = [](ImportProblem problem, std::int64_t line, std::string column = {}) {
        ImportResult result;
        result.problem = problem;
        result.line = line;
        result.column = std::move(column);
        return result;
    };

    CsvReader reader(in);
    std::vector<std::string> fields;
    ColumnPlaces places;
    places.fill(-1);
    const CsvReader::Result header = reader.Next(fields);
    if (header == CsvReader::Result::Malformed)
        return failed(ImportProblem::Malformed, reader.RowLine());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (int column = 0; column < ColumnCount; ++column) {
            // When a header names a column twice, the first one counts. Names that match nothing
            // get no place and are never read.
            if (fields[i] == ColumnNames[std::size_t(column)] && places[std::size_t(column)] < 0)
                places[std::size_t(column)] = int(i);
        }
    }
    for (int column = 0; column < ColumnCount; ++column) {
        if (column != Run && column != Kind && places[std::size_t(column)] < 0)
            return failed(ImportProblem::MissingColumn, 1, ColumnNames[std::size_t(column)]);
    }
    const std::size_t fieldCount = fields.size();

    if (!m_database.EnsureWritable(HistoryOperation::Importing))
        return failed(ImportProblem::NotSaved, 0);
    SqliteConnection &db = m_database.Connection();
    // All or nothing, and nothing of another writer's in between.
    if (const int rc = db.Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
        // Unlike in AnswerWriter there is no second attempt: the stream has already been read past
        // the header.
        m_database.Failed(rc, HistoryOperation::Importing);
        return failed(ImportProblem::NotSaved, 0);
    }
    // Failed is called only with an SQLite code. When the file is at fault rc stays SQLITE_OK, and
    // the database is not blamed for it.
    const auto abandon = [&](ImportResult result, int rc = SQLITE_OK) {
        db.Exec("ROLLBACK");
        if (rc != SQLITE_OK)
            m_database.Failed(rc, HistoryOperation::Importing);
        return result;
    };

    // The highest id before the import. The lookup counts only rows up to it, so answers added
    // from this file do not change what the history is said to hold. On an empty table MAX is null
    // and COALESCE makes it 0.
    std::int64_t before = 0;
    if (const int rc = db.QueryInt("SELECT COALESCE(MAX(id), 0) FROM answers", before);
        rc != SQLITE_OK)
        return abandon(failed(ImportProblem::NotSaved, 0), rc);
    int rc = SQLITE_OK;
    SqliteStatement *held = db.Statement(
        "SELECT COUNT(*) FROM answers WHERE chart_id = ?1 AND at_ms = ?2 AND first_value = ?3"
        " AND first_suit = ?4 AND second_value = ?5 AND second_suit = ?6 AND given_label = ?7"
        " AND answer_ms = ?8 AND id <= ?9",
        rc);
    if (!held)
        return abandon(failed(ImportProblem::NotSaved, 0), rc);

    ImportResult result;
    // How often the file has had each identity so far. Identities share
    // their time, and the file comes in time order: only the answers of the
    // time at hand need counting.
    std::map<std::string, std::int64_t> seen;
    std::pair<std::string, std::int64_t> seenAt;
    AnswerRecord answer;
    for (;;) {
        const CsvReader::Result next = reader.Next(fields);
        if (next == CsvReader::Result::End)
            break;
        if (next == CsvReader::Result::Malformed)
            return abandon(failed(ImportProblem::Malformed, reader.RowLine()));
        if (fields.size() != fieldCount)
            return abandon(failed(ImportProblem::FieldCount, reader.RowLine()));
        if (const std::optional<RowFault> fault = ReadAnswer(fields, places, answer))
            return abandon(failed(fault->problem, reader.RowLine(),
                                  fault->problem == ImportProblem::BadValue
                                      ? ColumnNames[std::size_t(fault->column)]
                                      : ""));

        // Counting starts afresh whenever chart or time changes, which keeps the map small. It
        // relies on rows of one chart and time standing together, as both orders of Export have
        // them.
        if (seenAt != std::pair(answer.chartId, answer.atMs)) {
            seen.clear();
            seenAt = {answer.chartId, answer.atMs};
        }
        const std::int64_t inFile = ++seen[Identity(answer)];
        std::int64_t inHistory = 0;
        {
            // The inner block ends this use of the lookup before the insert below runs.
            StatementUse use(*held);
            held->Bind(1, answer.chartId);
            held->Bind(2, answer.atMs);
            held->Bind(3, std::int64_t(answer.hand.first.value));
            held->Bind(4, std::int64_t(answer.hand.first.suit));
            held->Bind(5, std::int64_t(answer.hand.second.value));
            held->Bind(6, std::int64_t(answer.hand.second.suit));
            held->Bind(7, answer.givenLabel);
            held->Bind(8, answer.answerMs);
            held->Bind(9, before);
            rc = held->Step();
            // COUNT(*) gives one row even when nothing matches, so any other result is a fault.
            if (rc != SQLITE_ROW)
                return abandon(failed(ImportProblem::NotSaved, reader.RowLine()), rc);
            inHistory = held->Int(0);
        }
        // With one such answer in the history and three in the file, the first is a duplicate (1
        // <= 1) and the second and third are added. Importing the file again finds three, and all
        // are duplicates.
        if (inFile <= inHistory) {
            ++result.duplicates;
            continue;
        }
        if (rc = AnswerRow::Insert(db, answer, std::nullopt); rc != SQLITE_OK)
            return abandon(failed(ImportProblem::NotSaved, reader.RowLine()), rc);
        ++result.added;
    }
    // The answers count as saved only after this; a failed COMMIT is rolled back like any other
    // fault.
    if (rc = db.Exec("COMMIT"); rc != SQLITE_OK)
        return abandon(failed(ImportProblem::NotSaved, 0), rc);
    m_database.Succeeded();
    return result;
}

} // namespace tarvik
