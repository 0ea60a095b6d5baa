/*
 * Exercises carrying answers from one history to another as CSV text: the round trip, a second
 * import of the same text, the merge with answers already held, and the refusal of spoilt text or
 * of a history that is only read. The fixture fills a laptop history, exports it once into a
 * string stream and opens an empty desktop history. Its tests feed that text, or a changed copy,
 * to the desktop and compare the result and the rows held. Two plain tests then check the CSV
 * reader and the formula guards without a database.
 */
#include "RawDatabase.h"
#include "SampleAnswer.h"
#include "TempFolder.h"
#include "history/CsvExchange.h"
#include "history/CsvReader.h"
#include "history/History.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::RawDatabase;
using test::SampleAnswer;
using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z

// A history on another machine: a few answers of the built-in chart, two of
// them of one millisecond with the same identity (the same key queued
// twice), and one of a chart whose texts look like formulas.
class HistoryImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(laptop.Open(folder / "laptop.sqlite3", Day0), HistoryState::Ok);
        // The laptop's answers get a run, so a run_id of NULL on the desktop later shows that an
        // import does not carry runs over.
        laptop.StartRun(Day0);
        for (const AnswerRecord &answer : LaptopAnswers())
            ASSERT_TRUE(laptop.Record(answer));
        ASSERT_TRUE(laptop.ExportCsv(exported, {.everyChart = true}));
        ASSERT_EQ(desktop.Open(folder / "desktop.sqlite3", Day0), HistoryState::Ok);
    }

    static std::vector<AnswerRecord> LaptopAnswers()
    {
        // Dated between QQ and T9o, yet exported first, because its chart differs from theirs.
        // Each text starts with a character that needs a guard, and the filters add a comma,
        // quotes and a line break, so this one row takes two lines of the CSV.
        AnswerRecord own = SampleAnswer(Day0 + 3000, "AJo", 0, 2, 1234);
        own.chartId = "=own";
        own.truthLabel = "-Raise";
        own.givenLabel = "'Call";
        own.cell = "@Raise 0.7;Call 0.3";
        own.grading = GradingMode::AnyPlayed;
        own.utcOffsetMinutes = 330;
        own.lookedUp = true;
        own.filters = "+pairs,\"quoted\"\r\nline";
        AnswerRecord twice = SampleAnswer(Day0 + 2000, "QQ", 1, 2, 700);
        twice.repeated = true;
        return {SampleAnswer(Day0 + 1000, "AKs", 1, 1, 900), twice, twice,
                SampleAnswer(Day0 + 4000, "T9o", 7, 5, 2100), own};
    }

    // Every answer in the desktop's history, of every chart, without runs.
    std::vector<AnswerRecord> Held(History &history)
    {
        std::vector<AnswerRecord> rows;
        EXPECT_TRUE(history.ForEachAnswer([&](const AnswerRecord &row) { rows.push_back(row); },
                                          {.everyChart = true}));
        // The laptop's rows carry its run and the imported ones carry none, so the run is levelled
        // before the two histories are compared.
        for (AnswerRecord &row : rows)
            row.runId = 0;
        return rows;
    }

    ImportResult Import(const std::string &csv)
    {
        // A fresh stream for each call, so that importing the same text again starts at its
        // header.
        std::istringstream in(csv);
        return desktop.ImportCsv(in);
    }

    // Declared before the histories, so it is destroyed after them, when they have let go of the
    // files inside it.
    TempFolder folder;
    History laptop;
    History desktop;
    std::ostringstream exported;
};

TEST_F(HistoryImportTest, GivesBackEveryAnswerAsItWasAndTwiceAddsNothing)
{
    const ImportResult first = Import(exported.str());
    ASSERT_TRUE(first.Ok()) << "line " << first.line << " " << first.column;
    // The two equal QQ rows both count as added: a twin within the same text is no duplicate. On
    // the second import both are found in the history, which makes the duplicates 5.
    EXPECT_EQ(first.added, 5);
    EXPECT_EQ(first.duplicates, 0);
    // The formula guards are gone again, the answer given twice is there twice.
    EXPECT_EQ(Held(desktop), Held(laptop));

    const ImportResult second = Import(exported.str());
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.duplicates, 5);
    EXPECT_EQ(desktop.CountAnswers({.everyChart = true}), 5);
    // They belong to no run here.
    EXPECT_EQ(RawDatabase(folder / "desktop.sqlite3").Int("SELECT COUNT(*) FROM answers WHERE"
                                                          " run_id IS NULL"),
              5);
}

TEST_F(HistoryImportTest, AddsOnlyWhatIsMissingAndFallsAmongTheAnswersByTime)
{
    // The desktop holds one of the answers already, and one of its own.
    ASSERT_TRUE(desktop.Record(SampleAnswer(Day0 + 1000, "AKs", 1, 1, 900)));
    // Falls between the laptop's QQ at + 2000 and its T9o at + 4000, so it shows whether imported
    // rows are merged by time or just appended.
    ASSERT_TRUE(desktop.Record(SampleAnswer(Day0 + 2500, "72o", 0, 0, 400)));
    const ImportResult result = Import(exported.str());
    ASSERT_TRUE(result.Ok());
    // Of the five rows only AKs is already held, so 4 are added. It matches although the laptop's
    // copy had a run and the desktop's has none.
    EXPECT_EQ(result.added, 4);
    EXPECT_EQ(result.duplicates, 1);
    std::vector<std::string> kinds;
    // The default filter means the built-in chart alone, so AJo of the other chart is missing from
    // the kinds below.
    ASSERT_TRUE(desktop.ForEachAnswer(
        [&](const AnswerRecord &row) { kinds.push_back(row.Kind().Text()); }));
    EXPECT_EQ(kinds, (std::vector<std::string>{"AKs", "QQ", "QQ", "72o", "T9o"}));
}

// Each line spoilt in one way: the import names the line and adds nothing.
TEST_F(HistoryImportTest, AFaultyLineStopsTheImportAndAddsNothing)
{
    // One answer held beforehand makes the count of 1 below say two things: a failed import adds
    // nothing, and it takes nothing away.
    ASSERT_TRUE(desktop.Record(SampleAnswer(Day0 + 9000, "72o", 0, 0, 400)));
    const std::string good = exported.str();
    // The laptop's export, line by line: the header is line 1; the answer
    // of the chart of its own comes first, its filters on lines 2 and 3;
    // then AKs on 4, QQ twice on 5 and 6, T9o on 7.
    const auto replace = [&good](const std::string &from, const std::string &to) {
        // Changes the first match only. A text that is not found fails the test without a throw,
        // which replace at npos would cause.
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char *name;
        std::string csv;
        ImportProblem problem;
        std::int64_t line;
        const char *column;
    } cases[] = {
        {"no header", "", ImportProblem::MissingColumn, 1, "time"},
        {"a column missing", replace("answer_ms,", "answer_time,"), ImportProblem::MissingColumn, 1,
         "answer_ms"},
        {"a time of no calendar", replace("2026-12-14T00:00:04.000Z", "2026-02-30T00:00:04.000Z"),
         ImportProblem::BadValue, 7, "time"},
        {"a card that is none", replace(",Ts,", ",Tx,"), ImportProblem::BadValue, 7, "first_card"},
        {"the same card twice", replace(",As,Ks,", ",As,As,"), ImportProblem::NotAnAnswer, 4, ""},
        {"a kind not of the cards", replace(",As,Ks,AKs,", ",As,Ks,AKo,"), ImportProblem::BadValue,
         4, "kind"},
        {"an unknown grading", replace("any-played", "mixed"), ImportProblem::BadValue, 2,
         "grading"},
        {"a flag of 2", replace(",700,0,1,", ",700,2,1,"), ImportProblem::BadValue, 5, "looked_up"},
        {"a number with a unit", replace(",2100,", ",2100ms,"), ImportProblem::BadValue, 7,
         "answer_ms"},
        {"a field too many", replace("900,0,0,\"zero-off,pairs\"", "900,0,0,\"zero-off,pairs\",extra"),
         ImportProblem::FieldCount, 4, ""},
        {"a quote inside a field", replace(",QQ,", ",Q\"Q,"), ImportProblem::Malformed, 5, ""},
        {"a CR alone", replace("\r\n2026-12-14T00:00:04", "\r2026-12-14T00:00:04"),
         ImportProblem::Malformed, 6, ""},
        {"a quote left open", good + "\"2026", ImportProblem::Malformed, 8, ""},
    };
    for (const auto &c : cases) {
        const ImportResult result = Import(c.csv);
        EXPECT_EQ(result.problem, c.problem) << c.name;
        EXPECT_EQ(result.line, c.line) << c.name;
        EXPECT_EQ(result.column, c.column) << c.name;
        EXPECT_EQ(result.added, 0) << c.name;
        EXPECT_EQ(desktop.CountAnswers({.everyChart = true}), 1) << c.name;
        // Faulty text is no fault of the file, so the history stays usable.
        EXPECT_EQ(desktop.State(), HistoryState::Ok) << c.name;
    }
}

TEST_F(HistoryImportTest, AHistoryThatCannotBeWrittenTakesNothing)
{
    desktop.Close();
    {
        RawDatabase raw(folder / "desktop.sqlite3");
        ASSERT_EQ(raw.Exec("PRAGMA user_version = 99"), SQLITE_OK);
    }
    // The version of 99 is above the one written here, so the file opens for reading only, and the
    // import fails although its text is good.
    ASSERT_EQ(desktop.Open(folder / "desktop.sqlite3", Day0), HistoryState::ReadOnlyNewer);
    const ImportResult result = Import(exported.str());
    EXPECT_EQ(result.problem, ImportProblem::NotSaved);
    EXPECT_EQ(desktop.CountAnswers({.everyChart = true}), 0);
}

TEST(HistoryCsvReaderTest, ReadsWhatRfc4180AllowsAndNamesTheLines)
{
    std::istringstream in("a,\"b,c\",\"say \"\"hi\"\"\"\r\n"
                          "\"two\r\nlines\",,x\n"
                          "last,row,\"\"");
    CsvReader reader(in);
    std::vector<std::string> fields;
    ASSERT_EQ(reader.Next(fields), CsvReader::Result::Row);
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(reader.RowLine(), 1);
    ASSERT_EQ(reader.Next(fields), CsvReader::Result::Row);
    EXPECT_EQ(fields, (std::vector<std::string>{"two\r\nlines", "", "x"}));
    EXPECT_EQ(reader.RowLine(), 2);
    ASSERT_EQ(reader.Next(fields), CsvReader::Result::Row);
    EXPECT_EQ(fields, (std::vector<std::string>{"last", "row", ""}));
    EXPECT_EQ(reader.RowLine(), 4);
    EXPECT_EQ(reader.Next(fields), CsvReader::Result::End);
}

TEST(HistoryCsvSpreadsheetTest, AFormulaIsWrittenAsTextAndReadBackExactly)
{
    // Only the first character decides, so a=b stays as it is. A leading apostrophe gets another
    // one; otherwise the text '=1+1 and the guarded =1+1 would be written alike and could not be
    // told apart when read back.
    const std::pair<std::string, std::string> cases[] = {
        {"=1+1", "'=1+1"},   {"+1", "'+1"},   {"-Fold", "'-Fold"}, {"@Call", "'@Call"},
        {"\tx", "'\tx"},     {"\rx", "'\rx"}, {"'x", "''x"},       {"Raise", "Raise"},
        {"a=b", "a=b"},      {"", ""},
    };
    for (const auto &[text, written] : cases) {
        EXPECT_EQ(CsvExchange::SpreadsheetSafe(text), written) << text;
        EXPECT_EQ(CsvExchange::FromSpreadsheetSafe(written), text) << text;
    }
}

} // namespace
} // namespace tarvik
