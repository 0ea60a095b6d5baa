/*
 * Exercises how a History stores answers: which values reach the file, which records it refuses,
 * how runs group them, and what clearing, a missing folder, no file name or a second connection
 * change. Answers go in through Record and are checked by counts and replay; where the stored form
 * matters, RawDatabase reads the same file by plain SQL, so that an error made alike in writing
 * and reading would still show. Record needs an Open first, while StartRun is optional and decides
 * which run the answers after it carry.
 */
#include "RawDatabase.h"
#include "SampleAnswer.h"
#include "TempFolder.h"
#include "history/History.h"
#include "trainer/BuiltInCharts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>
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
    // Built from folder, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path file = folder / "history.sqlite3";
};

TEST_F(HistoryRecordTest, EveryFieldSurvivesClosingAndReopening)
{
    // The two cards, the two groups and the two labels differ from each other, so that columns
    // swapped in writing or reading would show.
    AnswerRecord answer;
    answer.atMs = Day0 + 123;
    answer.utcOffsetMinutes = -330;
    answer.chartId = "my-chart";
    answer.chartFingerprint = "0123456789abcdef";
    answer.hand = {PlayingCard{10, Clubs}, PlayingCard{9, Diamonds}};
    answer.truth = 7;
    answer.given = 5;
    answer.truthLabel = "Raise";
    answer.givenLabel = "Call";
    answer.cell = "Raise 0.7;Call 0.3";
    answer.grading = GradingMode::RandomNumber;
    answer.randomNumber = 83;
    answer.right = false;
    answer.answerMs = 2345;
    answer.lookedUp = true;
    answer.repeated = true;
    // Quotes and a statement terminator: values are bound, never pasted.
    answer.filters = "zero-off,'pairs'); DROP TABLE answers;--";
    std::int64_t run = 0;
    {
        // The block ends the first connection, so everything checked below comes from the file and
        // not from memory held by this object.
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        run = history.StartRun(Day0).value();
        ASSERT_TRUE(history.Record(answer));
    }
    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM answers"), 1);
    // The kind is not set above but follows from the hand: a ten and a nine of different suits
    // give T9o. The suits are stored as numbers, Clubs as 2 and Diamonds as 1, and the first run
    // of a new file has the id 1.
    EXPECT_EQ(raw.Text("SELECT at_ms || ' ' || first_value || ' ' || first_suit || ' ' ||"
                       " second_value || ' ' || second_suit || ' ' || kind || ' ' || true_group ||"
                       " ' ' || answer_group || ' ' || right || ' ' || answer_ms || ' ' || run_id"
                       " FROM answers"),
              std::to_string(Day0 + 123) + " 10 2 9 1 T9o 7 5 0 2345 1");
    EXPECT_EQ(raw.Text("SELECT filters FROM answers"), answer.filters);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 4);
    // SQLite keeps WAL mode in the file itself, so this separate connection sees it too.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");

    History reopened;
    ASSERT_EQ(reopened.Open(file, Day0), HistoryState::Ok);
    EXPECT_EQ(reopened.CountAnswers({.chartId = "my-chart"}), 1);
    EXPECT_EQ(reopened.CountAnswers(), 0) << "the built-in chart has none";
    // The replay gives back the record as it was given, with its run.
    std::vector<AnswerRecord> replayed;
    ASSERT_TRUE(reopened.ForEachAnswer([&](const AnswerRecord &row) { replayed.push_back(row); },
                                       {.chartId = "my-chart"}));
    // Record adds the current run by itself; the answer passed in named none, so the run is the
    // one difference to expect.
    AnswerRecord expected = answer;
    expected.runId = run;
    EXPECT_EQ(replayed, std::vector<AnswerRecord>{expected});
}

TEST_F(HistoryRecordTest, CreatesMissingFolders)
{
    const auto deep = folder / "a" / "b" / "history.sqlite3";
    History history;
    // Two levels of folders are missing, and opening makes both before it creates the file.
    ASSERT_EQ(history.Open(deep, Day0), HistoryState::Ok);
    EXPECT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 800)));
    EXPECT_TRUE(std::filesystem::is_regular_file(deep));
    EXPECT_TRUE(history.SavesToFile());
    EXPECT_EQ(history.Status(), (HistoryStatus{.state = HistoryState::Ok, .path = deep}));
}

TEST_F(HistoryRecordTest, NoFileNameKeepsTheRunInMemory)
{
    History history;
    EXPECT_EQ(history.Status(), HistoryStatus{}) << "no file open";
    EXPECT_FALSE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 800)));
    // Unavailable means here that nothing is saved, not that the history is unusable: answers are
    // taken and counted until Close, which drops them.
    EXPECT_EQ(history.Open("", Day0), HistoryState::Unavailable);
    EXPECT_EQ(history.Status(), (HistoryStatus{.state = HistoryState::Unavailable,
                                               .problem = FileProblem::NoFileNamed}));
    EXPECT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 800)));
    EXPECT_EQ(history.CountAnswers(), 1);
    history.Close();
    EXPECT_EQ(history.Status(), HistoryStatus{});
    // A closed history counts 0 answers, as an empty one does; Record's false and the default
    // Status tell the two apart.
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
    // The second opening of the same file. Its run must get an id of its own, or the answers of
    // both sessions would be counted together.
    History history;
    ASSERT_EQ(history.Open(file, Day0 + 10), HistoryState::Ok);
    const std::int64_t secondRun = history.StartRun(Day0 + 10).value();
    EXPECT_GT(secondRun, firstRun);
    ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 11, "AA", 1, 1, 500)));

    EXPECT_EQ(history.CountAnswers(), 4);
    // Of the four answers two carry the first run and one the second. The one recorded before any
    // StartRun is in neither count, and its run_id is NULL.
    EXPECT_EQ(history.CountAnswers({.runId = firstRun}), 2);
    EXPECT_EQ(history.CountAnswers({.runId = secondRun}), 1);
    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM answers WHERE run_id IS NULL"), 1);
    EXPECT_EQ(raw.Int("SELECT started_ms FROM runs WHERE id = " + std::to_string(secondRun)),
              Day0 + 10);
}

TEST_F(HistoryRecordTest, RefusesAnswersItCouldNotShowAndStaysOk)
{
    // Each entry spoils one value of a good record, mostly by the smallest step past a limit: card
    // values run from 1 to 13, suits from 0 to 3, groups and answer times start at 0, and the
    // offset ends at 18 hours, so 1081 minutes are too many.
    const std::pair<const char *, std::function<void(AnswerRecord &)>> cases[] = {
        {"first value 0", [](AnswerRecord &a) { a.hand.first.value = 0; }},
        {"second value 14", [](AnswerRecord &a) { a.hand.second.value = 14; }},
        {"first suit 4", [](AnswerRecord &a) { a.hand.first.suit = CardSuit(4); }},
        {"second suit -1", [](AnswerRecord &a) { a.hand.second.suit = CardSuit(-1); }},
        {"the same card twice", [](AnswerRecord &a) { a.hand.second = a.hand.first; }},
        {"truth -1", [](AnswerRecord &a) { a.truth = -1; }},
        {"answer -1", [](AnswerRecord &a) { a.given = -1; }},
        {"empty truth label", [](AnswerRecord &a) { a.truthLabel.clear(); }},
        {"empty given label", [](AnswerRecord &a) { a.givenLabel.clear(); }},
        {"empty chart id", [](AnswerRecord &a) { a.chartId.clear(); }},
        {"unknown grading", [](AnswerRecord &a) { a.grading = GradingMode(3); }},
        {"offset past 18 hours", [](AnswerRecord &a) { a.utcOffsetMinutes = 18 * 60 + 1; }},
        {"negative answer time", [](AnswerRecord &a) { a.answerMs = -5; }},
    };
    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
    for (const auto &[name, spoil] : cases) {
        // Made anew for each case, so that a refusal can only come from the one value spoilt in
        // it.
        AnswerRecord answer = SampleAnswer(Day0, "AKs", 1, 1, 800);
        spoil(answer);
        EXPECT_FALSE(history.Record(answer)) << name;
        // A refused record is the caller's mistake and must not turn the history into a failed
        // one.
        EXPECT_EQ(history.State(), HistoryState::Ok) << name;
    }
    EXPECT_EQ(history.CountAnswers(), 0);
    // The limits themselves are fine, and no chart's answer count is one:
    // an index past the built-in chart's is a chart's business, not ours.
    AnswerRecord edge = SampleAnswer(Day0, "AKs", 0, 8, 0);
    // The highest and the lowest card value, together with an answer time of 0 and the lowest
    // offset, -1080 minutes.
    edge.hand = {PlayingCard{13, Hearts}, PlayingCard{1, Spades}};
    edge.utcOffsetMinutes = -18 * 60;
    EXPECT_TRUE(history.Record(edge));
    // Groups 9 and 40 are accepted, since groups have a lower limit only. The offset is the
    // highest allowed, 1080 minutes.
    AnswerRecord wide = SampleAnswer(Day0, "AKs", 9, 40, 1);
    wide.utcOffsetMinutes = 18 * 60;
    wide.grading = GradingMode::RandomNumber;
    EXPECT_TRUE(history.Record(wide));
}

TEST_F(HistoryRecordTest, TwoTarviksShareOneFile)
{
    // Both stay open at once, and each keeps a current run of its own.
    History first;
    History second;
    ASSERT_EQ(first.Open(file, Day0), HistoryState::Ok);
    ASSERT_EQ(second.Open(file, Day0), HistoryState::Ok);
    const auto run1 = first.StartRun(Day0).value();
    const auto run2 = second.StartRun(Day0).value();
    EXPECT_NE(run1, run2);
    // The writes alternate, so each connection has to write right after the other changed the
    // file.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(first.Record(SampleAnswer(Day0 + 2 * i, "AKs", 1, 1, 800)));
        ASSERT_TRUE(second.Record(SampleAnswer(Day0 + 2 * i + 1, "QQ", 1, 1, 700)));
    }
    EXPECT_EQ(first.CountAnswers(), 20);
    EXPECT_EQ(second.CountAnswers(), 20);
    // Read through the second connection: the first one's answers kept run1 although run2 was
    // started later.
    EXPECT_EQ(second.CountAnswers({.runId = run1}), 10);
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
    EXPECT_EQ(history.CountAnswers({.runId = run}), 1);
    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM runs"), 1);
}

} // namespace
} // namespace tarvik
