/*
 * Exercises opening files that are not of the current schema: a version 1 file is upgraded in
 * place, a file of a later version is only read and stays the same byte for byte, and an empty
 * file becomes a new history. Most of the preparation is raw SQL, in a block that ends before
 * History opens the file, so that no other connection is in the way. The outcome is then checked
 * through History's counts, statistics, replay and export, and where the file itself matters by
 * raw SQL again.
 */
#include "RawDatabase.h"
#include "SampleAnswer.h"
#include "TempFolder.h"
#include "history/AnswerRow.h"
#include "history/History.h"
#include "trainer/BuiltInCharts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::RawDatabase;
using test::SampleAnswer;
using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z

// Reads in binary mode, so that no line ends are translated and two results can be compared byte
// for byte. A file that cannot be opened gives an empty string.
std::string Bytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A pair of labels that is not in the matrix counts as 0, so a test can ask for any pair.
std::int64_t CellCount(const ConfusionMatrix &matrix, const std::string &truth,
                       const std::string &given)
{
    for (const ConfusionCell &cell : matrix) {
        if (cell.truthLabel == truth && cell.givenLabel == given)
            return cell.count;
    }
    return 0;
}

class HistorySchemaTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "history.sqlite3";
};

TEST_F(HistorySchemaTest, UpgradesAVersion1FileAndKeepsItsAnswers)
{
    {
        // Version 1 as the first Tarvik with a history wrote it, journal and all.
        RawDatabase raw(file);
        // This table has no columns for run, filters, chart, labels or offset; the upgrade has to
        // fill them for the three rows. Its index names, answers_kind and answers_time, are not
        // among those expected after the upgrade.
        ASSERT_EQ(raw.Exec(R"sql(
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
            INSERT INTO answers VALUES(1, 1797206400000, 1, 0, 13, 0, 'AKs', 1, 1, 1, 900);
            INSERT INTO answers VALUES(2, 1797206401000, 1, 0, 13, 2, 'AKo', 2, 3, 0, 1400);
            INSERT INTO answers VALUES(3, 1797206402000, 12, 1, 12, 3, 'QQ', 1, 1, 1, 600);
            PRAGMA user_version = 1;
        )sql"),
                  SQLITE_OK)
            << raw.LastError();
        // Makes sure that the file does not start in WAL mode, so that finding wal below proves
        // the upgrade switched it.
        ASSERT_EQ(raw.Text("PRAGMA journal_mode"), "delete");
    }

    History history;
    // Version 1 rows hold no UTC offset, so the caller supplies the one that they all get, here
    // 120 minutes.
    ASSERT_EQ(history.Open(file, Day0, {.legacyUtcOffsetMinutes = 120}), HistoryState::Ok);
    const auto run = history.StartRun(Day0 + 5000).value();
    // The old rows have the ids 1 to 3, so this one gets 4; the SQL below tells old from new by
    // that.
    ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 6000, "AKs", 1, 1, 700)));

    const auto kinds = history.ByKind();
    ASSERT_EQ(kinds.size(), 3u);
    // The kinds come sorted by their text, so AKo is before AKs and QQ is last.
    EXPECT_EQ(kinds[0].kind, "AKo");
    EXPECT_EQ(kinds[0].wrong, 1);
    EXPECT_EQ(kinds[1].kind, "AKs");
    EXPECT_EQ(kinds[1].answers, 2);
    // The median of an upgraded answer of 900 ms and the new one of 700 ms, which shows that both
    // count as one kind.
    EXPECT_DOUBLE_EQ(kinds[1].medianAnswerMs, 800);
    // The old AKo row had the groups 2 and 3 and no labels, so the group numbers, written as text,
    // serve as its labels.
    EXPECT_EQ(CellCount(history.Confusion(), "2", "3"), 1);
    // The old answers belong to no run.
    EXPECT_EQ(history.CountAnswers({.runId = run}), 1);
    history.Close();

    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 4);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM answers"
                      " WHERE id <= 3 AND run_id IS NULL AND filters = ''"),
              3);
    EXPECT_EQ(raw.Text("SELECT kind || answer_ms FROM answers WHERE id = 3"), "QQ600");
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name IN"
                      " ('answers_chart_time', 'answers_chart_kind', 'answers_chart_truth',"
                      " 'answers_chart_confusion', 'answers_run')"),
              5);
    // The query above finds the five expected indexes by name. This one counts all indexes of the
    // table, so any other that was left behind would make it more than 5.
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index'"
                      " AND tbl_name = 'answers'"),
              5)
        << "no index of an earlier version is left to slow every answer down";
    // The upgraded indexes are the new ones, not version 1's left in place.
    EXPECT_NE(raw.Text("SELECT sql FROM sqlite_schema WHERE name = 'answers_run'").find("chart_id"),
              std::string::npos);
    // What the old rows did not say: the built-in chart, labels that are
    // their groups, the offset of the machine that upgraded them, no flags.
    EXPECT_EQ(raw.Text("SELECT group_concat(chart_id || '|' || chart_fingerprint || '|' ||"
                       " truth_label || given_label || '|' || cell || grading || random_number ||"
                       " looked_up || repeated || '|' || utc_offset_minutes, ' ') FROM answers"
                       " WHERE id <= 3"),
              std::string(BuiltInCharts::HandGroupsId) + "||11|0000|120 " +
                  std::string(BuiltInCharts::HandGroupsId) + "||23|0000|120 " +
                  std::string(BuiltInCharts::HandGroupsId) + "||11|0000|120");
    // A new answer keeps its own offset.
    EXPECT_EQ(raw.Int("SELECT utc_offset_minutes FROM answers WHERE id = 4"), 0);
}

TEST_F(HistorySchemaTest, ANewerFileIsOnlyReadAndNeverDowngraded)
{
    {
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        ASSERT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));
        ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 1, "QQ", 1, 2, 1100)));
    }
    {
        // What a later Tarvik might do: a column of its own, a later version.
        RawDatabase raw(file);
        ASSERT_EQ(raw.Exec("ALTER TABLE answers ADD COLUMN confidence INTEGER;"
                           "PRAGMA user_version = 99;"),
                  SQLITE_OK);
    }
    // Taken after the raw connection is gone and before History opens the file, so any difference
    // at the end comes from History alone.
    const std::string before = Bytes(file);

    History history;
    EXPECT_EQ(history.Open(file, Day0), HistoryState::ReadOnlyNewer);
    EXPECT_EQ(history.Status(), (HistoryStatus{.state = HistoryState::ReadOnlyNewer, .path = file}));
    EXPECT_FALSE(history.SavesToFile());
    // Nothing that writes may succeed on a newer file: no run starts, and Record and Clear return
    // false. The state stays ReadOnlyNewer, so these refusals do not count as failures of the
    // file.
    EXPECT_EQ(history.StartRun(Day0 + 10), std::nullopt);
    EXPECT_FALSE(history.Record(SampleAnswer(Day0 + 11, "AKs", 1, 1, 900)));
    EXPECT_FALSE(history.Clear());
    EXPECT_EQ(history.State(), HistoryState::ReadOnlyNewer);
    // Its statistics still show.
    EXPECT_EQ(history.CountAnswers(), 2);
    EXPECT_EQ(history.ByKind().size(), 2u);
    EXPECT_EQ(CellCount(history.Confusion(), "1", "2"), 1);
    history.Close();

    // Compared after Close, so that a write made as late as closing would show too.
    EXPECT_EQ(Bytes(file), before);
    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 99);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM answers"), 2);
}

// A newer Tarvik may write values this one has no place for: more answers
// than any chart here, cards and a grading of its own (the next one). Such a row is handed on
// as it is, for the caller to pass over, and never used to index anything.
TEST_F(HistorySchemaTest, RowsOfValuesThisTarvikDoesNotKnowAreReturnedNotIndexed)
{
    {
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        ASSERT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));
    }
    {
        RawDatabase raw(file);
        // Among the odd values, 4000000000 is too large for a signed 32-bit integer and -3 would
        // be a negative index, so code that used a group as a position would go wrong here. The
        // offset of 99999 minutes is far past the 18 hours that Record accepts.
        ASSERT_EQ(raw.Exec("INSERT INTO answers(at_ms, first_value, first_suit, second_value,"
                           " second_suit, kind, true_group, answer_group, right, answer_ms, run_id,"
                           " filters, chart_id, chart_fingerprint, truth_label, given_label, cell,"
                           " grading, random_number, utc_offset_minutes, looked_up, repeated)"
                           " VALUES(1797206400500, 14, 7, 2, 9, 'Zz9', 4000000000, -3, 0, 700,"
                           " NULL, '', 'hand-groups', '', '12', 'Fold', '', 3, 999, 99999, 0,"
                           " 0); PRAGMA user_version = 99;"),
                  SQLITE_OK)
            << raw.LastError();
    }
    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::ReadOnlyNewer);
    EXPECT_EQ(history.CountAnswers(), 2);
    const StatisticsOverview overview = history.Overview();
    EXPECT_EQ(overview.answers, 2);
    ASSERT_EQ(overview.kinds.size(), 2u);
    EXPECT_EQ(overview.kinds[1].kind, "Zz9");
    // The cells are keyed by label, not by group number, so the odd row appears as 12 and Fold,
    // and its groups 4000000000 and -3 do no harm.
    EXPECT_EQ(overview.confusion, (ConfusionMatrix{{"1", "1", 1}, {"12", "Fold", 1}}));
    ASSERT_EQ(overview.truths.size(), 2u);
    EXPECT_EQ(overview.truths[1].label, "12");
    EXPECT_EQ(history.ConfusionKinds("12", "Fold").size(), 1u);
    // An offset no clock has places the answer on no day.
    const auto days = history.ByDay(1, Day0 + 3'600'000, 0, 0);
    ASSERT_EQ(days.size(), 1u);
    // Both answers lie within the first half second of the same UTC day, yet only the one with a
    // usable offset is counted.
    EXPECT_EQ(days[0].answers, 1);

    std::vector<AnswerRecord> replayed;
    ASSERT_TRUE(history.ForEachAnswer([&](const AnswerRecord &row) { replayed.push_back(row); }));
    ASSERT_EQ(replayed.size(), 2u);
    // The replay goes by time, so the good row at Day0 comes before the odd one 500 ms later.
    EXPECT_TRUE(AnswerRow::CanKeep(replayed[0]));
    EXPECT_FALSE(AnswerRow::CanKeep(replayed[1])) << "the caller can tell the row apart";
    EXPECT_EQ(replayed[1].truthLabel, "12");
    EXPECT_EQ(replayed[1].given, -3);

    std::ostringstream csv;
    ASSERT_TRUE(history.ExportCsv(csv));
    // Values without a name are exported as numbers: a card as value/suit, such as 14/7, and the
    // grading as 3. The group 4000000000 comes out whole, so it is not narrowed on the way.
    EXPECT_NE(csv.str().find(",14/7,2/9,Zz9,4000000000,-3,12,Fold,,3,999,0,700,0,0,\r\n"),
              std::string::npos)
        << csv.str();
}

TEST_F(HistorySchemaTest, AnEmptyFileBecomesAHistory)
{
    { std::ofstream touch(file); }
    History history;
    // SQLite takes a file of no bytes for an empty database whose user_version is 0. That must
    // lead to a new schema, not to an upgrade or a refusal.
    ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
    EXPECT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));
    // Read while the history is still open, so the version is already in place once Open has
    // returned.
    EXPECT_EQ(RawDatabase(file).Int("PRAGMA user_version"), 4);
}

} // namespace
} // namespace tarvik
