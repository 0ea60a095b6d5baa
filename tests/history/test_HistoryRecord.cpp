#include "RawDatabase.h"
#include "SampleAnswer.h"
#include "TempFolder.h"
#include "history/History.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarvik {
namespace {

using test::RawDatabase;
using test::SampleAnswer;
using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z

class HistoryRecordTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "history.sqlite3";
};

TEST_F(HistoryRecordTest, EveryFieldSurvivesClosingAndReopening)
{
    AnswerRecord answer;
    answer.atMs = Day0 + 123;
    answer.firstValue = 10;
    answer.firstSuit = 2;
    answer.secondValue = 9;
    answer.secondSuit = 1;
    answer.kind = "T9o";
    answer.trueGroup = 7;
    answer.answer = 5;
    answer.right = false;
    answer.answerMs = 2345;
    // Quotes and a statement terminator: values are bound, never pasted.
    answer.filters = "zero-off,'pairs'); DROP TABLE answers;--";
    {
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok) << history.StatusSentence();
        ASSERT_TRUE(history.StartRun(Day0).has_value());
        ASSERT_TRUE(history.Record(answer));
    }
    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM answers"), 1);
    EXPECT_EQ(raw.Text("SELECT at_ms || ' ' || first_value || ' ' || first_suit || ' ' ||"
                       " second_value || ' ' || second_suit || ' ' || kind || ' ' || true_group ||"
                       " ' ' || answer_group || ' ' || right || ' ' || answer_ms || ' ' || run_id"
                       " FROM answers"),
              std::to_string(Day0 + 123) + " 10 2 9 1 T9o 7 5 0 2345 1");
    EXPECT_EQ(raw.Text("SELECT filters FROM answers"), answer.filters);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 3);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");

    History reopened;
    ASSERT_EQ(reopened.Open(file, Day0), HistoryState::Ok);
    EXPECT_EQ(reopened.CountAnswers(), 1);
}

TEST_F(HistoryRecordTest, CreatesMissingFolders)
{
    const auto deep = folder / "a" / "b" / "history.sqlite3";
    History history;
    ASSERT_EQ(history.Open(deep, Day0), HistoryState::Ok) << history.StatusSentence();
    EXPECT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 800)));
    EXPECT_TRUE(std::filesystem::is_regular_file(deep));
    EXPECT_TRUE(history.SavesToFile());
    EXPECT_EQ(history.StatusSentence(), "Answers are saved in " + deep.string() + ".");
}

TEST_F(HistoryRecordTest, NoFileNameKeepsTheRunInMemory)
{
    History history;
    EXPECT_EQ(history.StatusSentence(), "No history file is open.");
    EXPECT_FALSE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 800)));
    EXPECT_EQ(history.Open("", Day0), HistoryState::Unavailable);
    EXPECT_EQ(history.StatusSentence(),
              "Tarvik has no history file, so this run's answers are kept only until Tarvik"
              " closes.");
    EXPECT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 800)));
    EXPECT_EQ(history.CountAnswers(), 1);
    history.Close();
    EXPECT_EQ(history.CountAnswers(), 0);
    EXPECT_FALSE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 800)));
}

TEST_F(HistoryRecordTest, EachOpeningIsARunAndAnswersCarryIt)
{
    std::int64_t firstRun = 0;
    {
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        // Before a run starts, answers belong to none.
        ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 1, "QQ", 1, 1, 500)));
        firstRun = history.StartRun(Day0 + 2).value();
        EXPECT_EQ(history.CurrentRun(), firstRun);
        ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 3, "QQ", 1, 1, 500)));
        ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 4, "QQ", 1, 2, 500)));
    }
    History history;
    ASSERT_EQ(history.Open(file, Day0 + 10), HistoryState::Ok);
    const std::int64_t secondRun = history.StartRun(Day0 + 10).value();
    EXPECT_GT(secondRun, firstRun);
    ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 11, "AA", 1, 1, 500)));

    EXPECT_EQ(history.CountAnswers(), 4);
    EXPECT_EQ(history.CountAnswers({0, firstRun}), 2);
    EXPECT_EQ(history.CountAnswers({0, secondRun}), 1);
    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM answers WHERE run_id IS NULL"), 1);
    EXPECT_EQ(raw.Int("SELECT started_ms FROM runs WHERE id = " + std::to_string(secondRun)),
              Day0 + 10);
}

TEST_F(HistoryRecordTest, RefusesAnswersItCouldNotShowAndStaysOk)
{
    const std::pair<const char *, std::function<void(AnswerRecord &)>> cases[] = {
        {"first value 0", [](AnswerRecord &a) { a.firstValue = 0; }},
        {"second value 14", [](AnswerRecord &a) { a.secondValue = 14; }},
        {"first suit 4", [](AnswerRecord &a) { a.firstSuit = 4; }},
        {"second suit -1", [](AnswerRecord &a) { a.secondSuit = -1; }},
        {"true group 9", [](AnswerRecord &a) { a.trueGroup = 9; }},
        {"answer -1", [](AnswerRecord &a) { a.answer = -1; }},
        {"empty kind", [](AnswerRecord &a) { a.kind.clear(); }},
        {"negative answer time", [](AnswerRecord &a) { a.answerMs = -5; }},
    };
    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
    for (const auto &[name, spoil] : cases) {
        AnswerRecord answer = SampleAnswer(Day0, "AKs", 1, 1, 800);
        spoil(answer);
        EXPECT_FALSE(history.Record(answer)) << name;
        EXPECT_EQ(history.State(), HistoryState::Ok) << name;
    }
    EXPECT_EQ(history.CountAnswers(), 0);
    // The limits themselves are fine.
    AnswerRecord edge = SampleAnswer(Day0, "AKs", 0, 8, 0);
    edge.firstValue = 13;
    edge.secondValue = 1;
    edge.firstSuit = 3;
    EXPECT_TRUE(history.Record(edge));
}

TEST_F(HistoryRecordTest, TwoTarviksShareOneFile)
{
    History first;
    History second;
    ASSERT_EQ(first.Open(file, Day0), HistoryState::Ok);
    ASSERT_EQ(second.Open(file, Day0), HistoryState::Ok);
    const auto run1 = first.StartRun(Day0).value();
    const auto run2 = second.StartRun(Day0).value();
    EXPECT_NE(run1, run2);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(first.Record(SampleAnswer(Day0 + 2 * i, "AKs", 1, 1, 800)));
        ASSERT_TRUE(second.Record(SampleAnswer(Day0 + 2 * i + 1, "QQ", 1, 1, 700)));
    }
    EXPECT_EQ(first.CountAnswers(), 20);
    EXPECT_EQ(second.CountAnswers(), 20);
    EXPECT_EQ(second.CountAnswers({0, run1}), 10);
}

TEST_F(HistoryRecordTest, ClearEmptiesTheAnswersAndKeepsTheRuns)
{
    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
    const auto run = history.StartRun(Day0).value();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(history.Record(SampleAnswer(Day0 + i, "AKs", 1, 1, 800)));
    ASSERT_TRUE(history.Clear());
    EXPECT_EQ(history.CountAnswers(), 0);
    EXPECT_TRUE(history.ByKind().empty());
    // The run goes on.
    ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 9, "AKs", 1, 1, 800)));
    EXPECT_EQ(history.CountAnswers({0, run}), 1);
    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM runs"), 1);
}

} // namespace
} // namespace tarvik
