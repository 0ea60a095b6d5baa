#include "RawDatabase.h"
#include "SampleAnswer.h"
#include "DescribeStatus.h"
#include "TempFolder.h"
#include "Version2File.h"
#include "history/History.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::RawDatabase;
using test::SampleAnswer;
using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z

struct Visited {
    std::int64_t atMs;
    std::string kind;
    bool right;
    std::int64_t answerMs;

    friend bool operator==(const Visited &, const Visited &) = default;
};

std::vector<Visited> Replay(History &history, std::optional<std::int64_t> afterMs = {})
{
    std::vector<Visited> rows;
    auto visit = [&rows](const AnswerRecord &answer) {
        rows.push_back({answer.atMs, answer.Kind().Text(), answer.right, answer.answerMs});
    };
    const bool ok = afterMs ? history.ForEachAnswerAfter(*afterMs, visit) : history.ForEachAnswer(visit);
    EXPECT_TRUE(ok) << test::Describe(history.Status());
    return rows;
}

class HistorySnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok) << test::Describe(history.Status());
        // Answers at Day0 + 1000, + 2000 and + 3000.
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(history.Record(SampleAnswer(Day0 + 1000 * i, "AKs", 1, 1, 900)));
    }

    TempFolder folder;
    std::filesystem::path file = folder / "history.sqlite3";
    History history;
};

TEST_F(HistorySnapshotTest, SnapshotsSurviveReopeningEachUnderItsOwnName)
{
    // Lines, quotes and a statement terminator: the data is bound, never pasted.
    const Snapshot memory{2, Day0 + 2000, "line one\nit's \"two\"); DROP TABLE answers;--\n"};
    const Snapshot other{3, Day0 + 3500, "other"};
    ASSERT_TRUE(history.SaveSnapshot("memory", memory));
    ASSERT_TRUE(history.SaveSnapshot("other", other));
    history.Close();

    History reopened;
    ASSERT_EQ(reopened.Open(file, Day0), HistoryState::Ok);
    EXPECT_EQ(reopened.LoadSnapshot("memory"), memory);
    EXPECT_EQ(reopened.LoadSnapshot("other"), other);
    EXPECT_EQ(reopened.LoadSnapshot("none"), std::nullopt);

    // A later one takes the place of the one before.
    const Snapshot later{3, Day0 + 3000, "later"};
    ASSERT_TRUE(reopened.SaveSnapshot("memory", later));
    EXPECT_EQ(reopened.LoadSnapshot("memory"), later);
    EXPECT_EQ(reopened.LoadSnapshot("other"), other);
    EXPECT_EQ(RawDatabase(file).Int("SELECT COUNT(*) FROM snapshots"), 2);
}

TEST_F(HistorySnapshotTest, IsKeptOnlyWhenItCoversExactlyTheAnswersUpToItsTime)
{
    struct Case {
        std::int64_t coversAnswers;
        std::int64_t coversMs;
        bool kept;
    };
    for (const Case &c : {Case{0, Day0, true}, Case{1, Day0 + 1000, true}, Case{2, Day0 + 2999, true},
                          Case{3, Day0 + 3000, true}, Case{3, Day0 + 9000, true},
                          Case{1, Day0 + 2000, false}, Case{3, Day0 + 2000, false},
                          Case{0, Day0 + 1000, false}, Case{4, Day0 + 9000, false}}) {
        SCOPED_TRACE(std::to_string(c.coversAnswers) + " answers up to Day0 + " +
                     std::to_string(c.coversMs - Day0));
        const Snapshot before{0, Day0, "before"};
        ASSERT_TRUE(history.SaveSnapshot("memory", before));
        const Snapshot snapshot{c.coversAnswers, c.coversMs, "data"};
        EXPECT_EQ(history.SaveSnapshot("memory", snapshot), c.kept);
        EXPECT_EQ(history.LoadSnapshot("memory"), c.kept ? snapshot : before);
        EXPECT_EQ(history.State(), HistoryState::Ok);
    }
}

// Another Tarvik on the same file, or a clock set back, adds answers the
// snapshot's maker never saw: one at or before its time makes it stale.
TEST_F(HistorySnapshotTest, AnAnswerAddedAtOrBeforeItsTimeMakesItStale)
{
    const Snapshot snapshot{2, Day0 + 2500, "data"};
    struct Case {
        std::int64_t addedAtMs;
        bool stale;
    };
    for (const Case &c : {Case{Day0 + 2501, false}, Case{Day0 + 2500, true}, Case{Day0 + 1500, true},
                          Case{Day0 - 5000, true}}) {
        SCOPED_TRACE("added at Day0 + " + std::to_string(c.addedAtMs - Day0));
        TempFolder caseFolder;
        const std::filesystem::path caseFile = caseFolder / "history.sqlite3";
        History mine;
        ASSERT_EQ(mine.Open(caseFile, Day0), HistoryState::Ok);
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(mine.Record(SampleAnswer(Day0 + 1000 * i, "AKs", 1, 1, 900)));
        ASSERT_TRUE(mine.SaveSnapshot("memory", snapshot));

        History another;
        ASSERT_EQ(another.Open(caseFile, Day0), HistoryState::Ok);
        ASSERT_TRUE(another.Record(SampleAnswer(c.addedAtMs, "QQ", 1, 1, 700)));

        EXPECT_EQ(mine.LoadSnapshot("memory"), c.stale ? std::nullopt : std::optional(snapshot));
        // Nor can a snapshot that misses the new answer be saved any more.
        EXPECT_EQ(mine.SaveSnapshot("memory", snapshot), !c.stale);
        // The answers after the time are the ones a fresh snapshot lacks.
        const std::vector<Visited> after = Replay(mine, snapshot.coversMs);
        EXPECT_EQ(after.size(), c.stale ? 1u : 2u);
    }
}

TEST_F(HistorySnapshotTest, ClearDeletesTheSnapshotsWithTheAnswers)
{
    ASSERT_TRUE(history.SaveSnapshot("memory", {3, Day0 + 3000, "data"}));
    ASSERT_TRUE(history.SaveSnapshot("empty", {0, 0, "nothing yet"}));
    ASSERT_TRUE(history.Clear());
    // Even the one that covered no answers: it was made from what was there.
    EXPECT_EQ(history.LoadSnapshot("memory"), std::nullopt);
    EXPECT_EQ(history.LoadSnapshot("empty"), std::nullopt);
    EXPECT_EQ(RawDatabase(file).Int("SELECT COUNT(*) FROM snapshots"), 0);
}

// A snapshot counts every answer of its chart up to its time, a row whose
// values this Tarvik does not know included (a newer Tarvik's), and the
// replay hands on every one it counts, so that a caller can cover them all.
TEST_F(HistorySnapshotTest, CoversEveryRowOfItsChartUpToItsTimeWhateverItsValues)
{
    {
        RawDatabase raw(file);
        ASSERT_EQ(raw.Exec("INSERT INTO answers(at_ms, first_value, first_suit, second_value,"
                           " second_suit, kind, true_group, answer_group, right, answer_ms,"
                           " chart_id, truth_label, given_label)"
                           " VALUES(1797206401500, 15, 0, 3, 1, 'X3o', 9, 9, 1, 800,"
                           " 'hand-groups', '9', '9')"),
                  SQLITE_OK)
            << raw.LastError();
    }
    // Another chart's answer in the same span is not the snapshot's.
    AnswerRecord other = SampleAnswer(Day0 + 1200, "QQ", 0, 0, 500);
    other.chartId = "another";
    ASSERT_TRUE(history.Record(other));

    // Up to Day0 + 2000: the answers at + 1000 and + 2000, and the odd row.
    std::int64_t replayed = 0;
    ASSERT_TRUE(history.ForEachAnswer([&](const AnswerRecord &answer) {
        replayed += answer.atMs <= Day0 + 2000;
    }));
    EXPECT_EQ(replayed, 3);
    EXPECT_FALSE(history.SaveSnapshot("memory", {2, Day0 + 2000, "known rows only"}));
    const Snapshot all{3, Day0 + 2000, "every row"};
    ASSERT_TRUE(history.SaveSnapshot("memory", all));
    EXPECT_EQ(history.LoadSnapshot("memory"), all);
    EXPECT_EQ(Replay(history, Day0 + 2000).size(), 1u) << "the answer at + 3000";

    // The other chart's snapshot counts its own answer alone.
    EXPECT_FALSE(history.SaveSnapshot("other", {3, Day0 + 2000, "", "another"}));
    EXPECT_TRUE(history.SaveSnapshot("other", {1, Day0 + 2000, "", "another"}));
}

// Answers imported from another Tarvik keep their times: those dated up to a
// snapshot's time make it stale, so that its maker rebuilds; later ones are
// what a replay after it meets.
TEST_F(HistorySnapshotTest, ImportedAnswersDatedWithinASnapshotMakeItStale)
{
    const Snapshot snapshot{3, Day0 + 3000, "data"};
    for (const std::int64_t importedAt : {Day0 + 4000, Day0 + 2500}) {
        SCOPED_TRACE(importedAt - Day0);
        ASSERT_TRUE(history.SaveSnapshot("memory", snapshot));
        TempFolder otherFolder;
        History other;
        ASSERT_EQ(other.Open(otherFolder / "history.sqlite3", Day0), HistoryState::Ok);
        ASSERT_TRUE(other.Record(SampleAnswer(importedAt, "72o", 0, 0, 400)));
        std::stringstream csv;
        ASSERT_TRUE(other.ExportCsv(csv));
        ASSERT_EQ(history.ImportCsv(csv).added, 1);
        const bool stale = importedAt <= snapshot.coversMs;
        EXPECT_EQ(history.LoadSnapshot("memory"),
                  stale ? std::nullopt : std::optional<Snapshot>(snapshot));
    }
}

// Replaying after a time meets the same answers, in the same order, as the
// whole replay does past that time: answers of one millisecond included,
// whatever order they were written in.
TEST_F(HistorySnapshotTest, ReplayAfterATimeIsTheTailOfTheWholeReplay)
{
    const char *kinds[] = {"QQ", "AKs", "72o", "AKs", "T9s"};
    for (int i = 0; i < 40; ++i) {
        const std::int64_t at = Day0 + 2000 + 500 * ((i * 7) % 10); // ten times, four answers each
        ASSERT_TRUE(history.Record(SampleAnswer(at, kinds[i % 5], 1, i % 3 ? 1 : 2, 900 + (i * 13) % 5)));
    }
    const std::vector<Visited> whole = Replay(history);
    ASSERT_EQ(whole.size(), 43u);
    ASSERT_TRUE(std::is_sorted(whole.begin(), whole.end(),
                               [](const Visited &a, const Visited &b) { return a.atMs < b.atMs; }));
    for (std::int64_t after : {Day0, Day0 + 2000, Day0 + 3499, Day0 + 3500, Day0 + 6500, Day0 + 9000}) {
        std::vector<Visited> tail;
        std::copy_if(whole.begin(), whole.end(), std::back_inserter(tail),
                     [after](const Visited &row) { return row.atMs > after; });
        EXPECT_EQ(Replay(history, after), tail) << "after Day0 + " << after - Day0;
    }
}

// Version 2 as the Tarvik before snapshots wrote it: upgraded in place, its
// answers kept, and snapshots from then on.
TEST(HistorySnapshotSchemaTest, UpgradesAVersion2File)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "history.sqlite3";
    ASSERT_NO_FATAL_FAILURE(test::MakeVersion2File(file));

    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok) << test::Describe(history.Status());
    EXPECT_EQ(history.LoadSnapshot("memory"), std::nullopt);
    EXPECT_EQ(history.CountAnswers(), 2);
    EXPECT_EQ(Replay(history),
              (std::vector<Visited>{{Day0, "AKs", true, 900}, {Day0 + 1000, "QQ", false, 1400}}));
    const Snapshot snapshot{2, Day0 + 1000, "data"};
    ASSERT_TRUE(history.SaveSnapshot("memory", snapshot));
    history.Close();

    RawDatabase raw(file);
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 4);
    EXPECT_EQ(raw.Text("SELECT data FROM snapshots WHERE name = 'memory'"), "data");
    History reopened;
    ASSERT_EQ(reopened.Open(file, Day0), HistoryState::Ok);
    EXPECT_EQ(reopened.LoadSnapshot("memory"), snapshot);
}

// A newer Tarvik may have changed what a snapshot means: this one rebuilds.
TEST(HistorySnapshotSchemaTest, ANewerFilesSnapshotsAreNotUsed)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "history.sqlite3";
    {
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        ASSERT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));
        ASSERT_TRUE(history.SaveSnapshot("memory", {1, Day0, "data"}));
    }
    ASSERT_EQ(RawDatabase(file).Exec("PRAGMA user_version = 5"), SQLITE_OK);

    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::ReadOnlyNewer);
    EXPECT_EQ(history.LoadSnapshot("memory"), std::nullopt);
    EXPECT_FALSE(history.SaveSnapshot("memory", {1, Day0, "mine"}));
    EXPECT_EQ(history.State(), HistoryState::ReadOnlyNewer);
    EXPECT_EQ(Replay(history).size(), 1u);
}

} // namespace
} // namespace tarvik
