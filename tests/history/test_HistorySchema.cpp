#include "RawDatabase.h"
#include "SampleAnswer.h"
#include "TempFolder.h"
#include "history/History.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tarvik {
namespace {

using test::RawDatabase;
using test::SampleAnswer;
using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z

std::string Bytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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
        ASSERT_EQ(raw.Text("PRAGMA journal_mode"), "delete");
    }

    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok) << history.StatusSentence();
    const auto run = history.StartRun(Day0 + 5000).value();
    ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 6000, "AKs", 1, 1, 700)));

    const auto kinds = history.ByKind();
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0].kind, "AKo");
    EXPECT_EQ(kinds[0].wrong, 1);
    EXPECT_EQ(kinds[1].kind, "AKs");
    EXPECT_EQ(kinds[1].answers, 2);
    EXPECT_DOUBLE_EQ(kinds[1].medianAnswerMs, 800);
    EXPECT_EQ(history.Confusion()[2][3], 1);
    // The old answers belong to no run.
    EXPECT_EQ(history.CountAnswers({0, run}), 1);
    history.Close();

    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 3);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM answers"
                      " WHERE id <= 3 AND run_id IS NULL AND filters = ''"),
              3);
    EXPECT_EQ(raw.Text("SELECT kind || answer_ms FROM answers WHERE id = 3"), "QQ600");
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name IN"
                      " ('answers_time', 'answers_kind', 'answers_group', 'answers_confusion',"
                      " 'answers_run')"),
              5);
    // The upgraded indexes are the new ones, not version 1's left in place.
    EXPECT_NE(raw.Text("SELECT sql FROM sqlite_schema WHERE name = 'answers_time'").find("run_id"),
              std::string::npos);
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
    const std::string before = Bytes(file);

    History history;
    EXPECT_EQ(history.Open(file, Day0), HistoryState::ReadOnlyNewer);
    EXPECT_EQ(history.StatusSentence(),
              "The history file " + file.string() +
                  " comes from a newer version of Tarvik, so it is only read and new answers are"
                  " not saved.");
    EXPECT_FALSE(history.SavesToFile());
    EXPECT_EQ(history.StartRun(Day0 + 10), std::nullopt);
    EXPECT_FALSE(history.Record(SampleAnswer(Day0 + 11, "AKs", 1, 1, 900)));
    EXPECT_FALSE(history.Clear());
    EXPECT_EQ(history.State(), HistoryState::ReadOnlyNewer);
    // Its statistics still show.
    EXPECT_EQ(history.CountAnswers(), 2);
    EXPECT_EQ(history.ByKind().size(), 2u);
    EXPECT_EQ(history.Confusion()[1][2], 1);
    history.Close();

    EXPECT_EQ(Bytes(file), before);
    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 99);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM answers"), 2);
}

TEST_F(HistorySchemaTest, AnEmptyFileBecomesAHistory)
{
    { std::ofstream touch(file); }
    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok) << history.StatusSentence();
    EXPECT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));
    EXPECT_EQ(RawDatabase(file).Int("PRAGMA user_version"), 3);
}

} // namespace
} // namespace tarvik
