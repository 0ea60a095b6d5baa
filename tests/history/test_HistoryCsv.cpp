/*
 * Checks the exported CSV text down to its quotes and line ends, and the time functions on their
 * own. The fixture records five answers that differ in run, chart, order of time and awkward
 * characters, and its tests turn a scope of them into text and compare that with a golden file, a
 * list of kinds or the bare header. The writer and time tests need no database and run through
 * tables of input and expected output.
 */
#include "SampleAnswer.h"
#include "TempFolder.h"
#include "history/CsvExchange.h"
#include "history/CsvWriter.h"
#include "history/History.h"
#include "history/UtcTime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z

// Takes the cards as plain numbers: 1, 0, 13, 0 is an ace and a king of one suit, hence "AKs". The
// kind is not worked out from the cards, so a caller has to keep the two in step.
AnswerRecord Answer(std::int64_t atMs, int v1, int s1, int v2, int s2, const char *kind,
                    int truth, int answer, std::int64_t ms, const char *filters)
{
    AnswerRecord record = test::SampleAnswer(atMs, kind, truth, answer, ms);
    record.hand = {PlayingCard{CardValue(v1), CardSuit(s1)}, PlayingCard{CardValue(v2), CardSuit(s2)}};
    record.filters = filters;
    return record;
}

// A chart of the player's own whose texts a spreadsheet would take for
// formulas, answered once, after the built-in chart's answers.
AnswerRecord FormulaAnswer(std::int64_t atMs)
{
    AnswerRecord record = test::SampleAnswer(atMs, "AJo", 0, 2, 1234);
    // The texts below begin with =, +, -, @, an apostrophe and a tab, one field for each. This one
    // holds quotes too, so it also needs CSV quoting.
    record.chartId = "=HYPERLINK(\"x\")";
    record.chartFingerprint = "+0123456789abcde";
    record.hand = {PlayingCard{11, Hearts}, PlayingCard{1, Clubs}};
    record.truthLabel = "-Raise";
    record.givenLabel = "@Call";
    record.cell = "'-Raise 0.7;@Call 0.3";
    record.grading = GradingMode::RandomNumber;
    record.randomNumber = 71;
    record.utcOffsetMinutes = -300;
    record.lookedUp = true;
    record.repeated = true;
    record.filters = "\tpairs-only";
    return record;
}

// The built-in chart's answers: one before any run, and one recorded last
// but earliest in time.
class HistoryCsvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(history.Open(folder / "history.sqlite3", Day0), HistoryState::Ok);
        ASSERT_TRUE(history.Record(
            Answer(Day0 + 5, 1, 0, 13, 0, "AKs", 1, 1, 812, "zero-off,pairs,ace,weak")));
        // Ten hours into the day. value() throws if no run started, which fails the test before
        // its body runs.
        run = history.StartRun(Day0 + 36'000'000).value();
        ASSERT_TRUE(history.Record(
            Answer(Day0 + 36'000'123, 10, 2, 9, 1, "T9o", 7, 5, 2345, "pairs,\"ace\"")));
        ASSERT_TRUE(history.Record(
            Answer(Day0 + 36'001'000, 12, 1, 12, 3, "QQ", 1, 1, 600, "mode\r\nline")));
        // Recorded fourth but dated first, so an export in order of time has to move it to the
        // front. It still belongs to the run open now, though its time lies before that run's
        // start.
        ASSERT_TRUE(history.Record(Answer(Day0 + 1, 7, 2, 2, 3, "72o", 0, 0, 400, "")));
        ASSERT_TRUE(history.Record(FormulaAnswer(Day0 + 36'002'000)));
    }

    // Uses EXPECT_TRUE because an ASSERT may only stand in a function that returns void; after a
    // failure the text written so far is still returned.
    std::string Export(const Scope &scope)
    {
        std::ostringstream csv;
        EXPECT_TRUE(history.ExportCsv(csv, scope));
        return csv.str();
    }

    // Declared before the history so that it is destroyed after it: the folder outlives the open
    // database.
    TempFolder folder;
    History history;
    std::int64_t run = 0;
};

TEST_F(HistoryCsvTest, ExportMatchesTheGoldenFile)
{
    // Binary mode, so that the \r\n row ends are compared as they are. The folder macro has to be
    // a string literal, since it is joined to the file name at compile time.
    std::ifstream golden(TARVIK_HISTORY_GOLDEN_DIR "/export.csv", std::ios::binary);
    ASSERT_TRUE(golden) << "missing golden file";
    const std::string expected{std::istreambuf_iterator<char>(golden), {}};
    // A default scope covers the built-in chart alone and would leave out the formula answer.
    EXPECT_EQ(Export({.everyChart = true}), expected);
}

TEST_F(HistoryCsvTest, ExportWritesTheScopeItIsGiven)
{
    // The start of "since" is inclusive: AKs at exactly Day0 + 5 stays, 72o at Day0 + 1 goes.
    // "This run" leaves out AJo, recorded during the run but on another chart.
    const struct {
        const char *name;
        Scope scope;
        std::vector<std::string> kinds; // the rows' kinds, in order
    } cases[] = {
        {"the built-in chart", {}, {"72o", "AKs", "T9o", "QQ"}},
        {"this run", {.runId = run}, {"72o", "T9o", "QQ"}},
        {"since", {.sinceMs = Day0 + 5}, {"AKs", "T9o", "QQ"}},
        {"another chart", {.chartId = FormulaAnswer(0).chartId}, {"AJo"}},
        {"a chart with no answers", {.chartId = "none"}, {}},
    };
    for (const auto &c : cases) {
        std::istringstream csv(Export(c.scope));
        std::vector<std::string> kinds;
        std::string line;
        std::getline(csv, line); // the header
        while (std::getline(csv, line)) {
            if (line.find(",1,") == std::string::npos && line.find(",0,") == std::string::npos)
                continue; // the second line of a field that holds a line end
            std::vector<std::string> fields;
            std::istringstream row(line);
            for (std::string field; std::getline(row, field, ',');)
                fields.push_back(field);
            // Kind is column 7 counted from 0. Splitting at every comma is good enough to reach
            // it, as the fields that hold commas here are filters, in the last column.
            kinds.push_back(fields.at(7));
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
}

TEST_F(HistoryCsvTest, AnEmptyHistoryExportsTheHeaderAlone)
{
    // SetUp has recorded answers, so the history is empty only from here on.
    ASSERT_TRUE(history.Clear());
    std::ostringstream csv;
    ASSERT_TRUE(history.ExportCsv(csv));
    EXPECT_EQ(csv.str(), "time,utc_offset_minutes,run,chart_id,chart_fingerprint,first_card,"
                         "second_card,kind,truth,given,truth_label,given_label,cell,grading,"
                         "random_number,right,answer_ms,looked_up,repeated,filters\r\n");
}

TEST(HistoryCsvWriterTest, QuotesOnlyWhatNeedsIt)
{
    // A comma, a quote, a CR or an LF brings on the quotes; spaces and an empty field do not.
    // Quotes inside are doubled, so a field of one quote comes out as four.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"lf\nhere", "\"lf\nhere\""},
        {" spaced ", " spaced "},
    };
    for (const auto &[field, expected] : cases) {
        std::ostringstream out;
        CsvWriter csv(out);
        csv.Field(field);
        // A second field shows the separator and that a negative number goes out bare, with no
        // guard against formulas.
        csv.Field(std::int64_t(-7));
        csv.EndRow();
        EXPECT_EQ(out.str(), expected + ",-7\r\n") << field;
    }
}

TEST(HistoryUtcTimeTest, FormatsAndDaysAcrossTheBoundaries)
{
    // A day is 86'400'000 ms. DayStart has to round down, not towards zero: -1 gives -86'400'000,
    // where plain division would give 0. FileStamp cuts the milliseconds off, so 23:59:59.999
    // stays 235959.
    const struct {
        std::int64_t ms;
        const char *iso;
        const char *stamp;
        std::int64_t dayStart;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z", "19700101-000000", 0},
        {Day0 + 36'000'123, "2026-12-14T10:00:00.123Z", "20261214-100000", Day0},
        {Day0 - 1, "2026-12-13T23:59:59.999Z", "20261213-235959", Day0 - 86'400'000},
        // A leap day, and a time before the epoch, which floors to the day before.
        {951'782'400'000, "2000-02-29T00:00:00.000Z", "20000229-000000", 951'782'400'000},
        {-1, "1969-12-31T23:59:59.999Z", "19691231-235959", -86'400'000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UtcTime::Iso8601(c.ms), c.iso) << c.ms;
        EXPECT_EQ(UtcTime::FileStamp(c.ms), c.stamp) << c.ms;
        EXPECT_EQ(UtcTime::DayStart(c.ms), c.dayStart) << c.ms;
    }
}

} // namespace
} // namespace tarvik
