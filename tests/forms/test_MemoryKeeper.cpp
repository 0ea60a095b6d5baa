#include "forms/MemoryKeeper.h"
#include "history/AnswerRow.h"
#include "history/History.h"
#include "history/SqliteConnection.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/HandKind.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

constexpr std::int64_t kT0 = 1797206400000; // 2026-12-14T00:00:00Z
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;

// A player's answers from `startMs` on, several a day over weeks: wrong
// ones, times unknown or overlong. Written straight into the file they may
// come two in one millisecond, in an order the replay does not keep (it
// sorts them); the drill's own never do.
enum class Ties { Some, None };

std::vector<KindAnswer> ScriptedAnswers(int count, std::int64_t startMs, unsigned seed,
                                        Ties ties = Ties::Some)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, HandKind::Count - 1);
    std::bernoulli_distribution right(0.75);
    std::lognormal_distribution<double> think(7.4, 0.5);
    std::vector<KindAnswer> rows;
    std::int64_t now = startMs;
    for (int i = 0; i < count; ++i) {
        if (ties == Ties::None || i % 11 != 10)
            now += i % 60 == 59 ? kDay : 3000;
        int ms = int(think(rng));
        if (i % 53 == 0)
            ms = i % 2 ? 0 : 90'000;
        rows.push_back({now, kind(rng), right(rng), ms});
    }
    return rows;
}

AnswerRecord RecordOf(const KindAnswer &row)
{
    AnswerRecord record;
    record.atMs = row.atMs;
    record.chartId = BuiltInCharts::HandGroupsId;
    record.hand = HandKind(row.kind).OrderedHands().front();
    record.truth = 1;
    record.given = row.right ? 1 : 2;
    record.truthLabel = "1";
    record.givenLabel = row.right ? "1" : "2";
    record.right = row.right;
    record.answerMs = row.answerMs;
    record.filters = "uniform";
    return record;
}

// The memory a rebuild from every answer in the file gives: the reference.
std::string RebuiltText(History &history)
{
    MemoryModel memory;
    EXPECT_TRUE(history.ForEachAnswer([&memory](const AnswerRecord &answer) {
        if (AnswerRow::CanKeep(answer))
            memory.Record({answer.atMs, answer.Kind().Id(), answer.right, int(answer.answerMs)});
    }));
    return memory.Text();
}

class MemoryKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(history.Open(File(), kT0), HistoryState::Ok);
    }

    std::string File() const { return dir.filePath(QStringLiteral("history.sqlite3")).toStdString(); }

    // Straight into the file, as an earlier run or another Tarvik left it.
    void Write(History &into, const std::vector<KindAnswer> &rows)
    {
        for (const KindAnswer &row : rows)
            ASSERT_TRUE(into.Record(RecordOf(row))) << int(into.State());
    }

    // As the drill does: the memory records, then the history, then the keeper hears.
    void Answer(MemoryModel &memory, MemoryKeeper &keeper, const KindAnswer &row)
    {
        memory.Record(row);
        keeper.Recorded(row, history.Record(RecordOf(row)));
    }

    std::int64_t CoveredBySnapshot()
    {
        const std::optional<Snapshot> snapshot = history.LoadSnapshot(MemoryKeeper::SnapshotName);
        return snapshot ? snapshot->coversAnswers : -1;
    }

    QTemporaryDir dir;
    History history;
};

TEST_F(MemoryKeeperTest, ASnapshotAndTheAnswersAfterItGiveWhatAFullRebuildGives)
{
    const std::vector<KindAnswer> earlier = ScriptedAnswers(1800, kT0, 1);
    const std::vector<KindAnswer> later = ScriptedAnswers(1700, earlier.back().atMs + 1, 2);
    Write(history, earlier);
    {
        MemoryModel memory;
        MemoryKeeper keeper(memory);
        ASSERT_EQ(keeper.Restore(&history), MemoryKeeper::Start::Rebuilt);
        ASSERT_TRUE(keeper.Save());
        ASSERT_EQ(CoveredBySnapshot(), 1800);
    }
    Write(history, later);

    MemoryModel memory;
    memory.Record({kT0, 5, true, 900}); // whatever it held before goes
    MemoryKeeper keeper(memory);
    ASSERT_EQ(keeper.Restore(&history), MemoryKeeper::Start::FromSnapshot);
    EXPECT_EQ(memory.Text(), RebuiltText(history));
}

TEST_F(MemoryKeeperTest, AnswersAnotherTarvikDatedBeforeTheSnapshotForceAFullRebuild)
{
    const std::vector<KindAnswer> rows = ScriptedAnswers(1200, kT0, 3);
    Write(history, rows);
    {
        MemoryModel memory;
        MemoryKeeper keeper(memory);
        keeper.Restore(&history);
        ASSERT_TRUE(keeper.Save());
    }
    // Another Tarvik, its clock behind, answers while this one is closed.
    History another;
    ASSERT_EQ(another.Open(File(), kT0), HistoryState::Ok);
    Write(another, ScriptedAnswers(30, rows[600].atMs + 1, 4));

    MemoryModel memory;
    MemoryKeeper keeper(memory);
    EXPECT_EQ(keeper.Restore(&history), MemoryKeeper::Start::Rebuilt);
    EXPECT_EQ(memory.Text(), RebuiltText(history));
}

TEST_F(MemoryKeeperTest, ASnapshotOfAnotherFormIsRebuiltOverAndReplaced)
{
    Write(history, ScriptedAnswers(300, kT0, 5));
    ASSERT_TRUE(history.SaveSnapshot(MemoryKeeper::SnapshotName, {300, kT0 + 365 * kDay, "tarvik-memory 0"}));

    MemoryModel memory;
    MemoryKeeper keeper(memory);
    EXPECT_EQ(keeper.Restore(&history), MemoryKeeper::Start::Rebuilt);
    EXPECT_EQ(memory.Text(), RebuiltText(history));
    ASSERT_TRUE(keeper.Save());
    EXPECT_EQ(history.LoadSnapshot(MemoryKeeper::SnapshotName)->data, memory.Text());
}

// Answers during the drill: a snapshot every thousand, so that a run that
// ends without closing loses little; the closing one covers all.
TEST_F(MemoryKeeperTest, TheDrillsAnswersAreSnapshottedEveryThousandAndAtTheEnd)
{
    Write(history, ScriptedAnswers(400, kT0, 6));
    MemoryModel memory;
    MemoryKeeper keeper(memory);
    keeper.Restore(&history);
    const std::vector<KindAnswer> drill = ScriptedAnswers(2500, kT0 + 100 * kDay, 7, Ties::None);
    for (std::size_t i = 0; i < drill.size(); ++i) {
        Answer(memory, keeper, drill[i]);
        // The 400 rebuilt at the start count toward the first thousand.
        if (i == 598) {
            EXPECT_EQ(CoveredBySnapshot(), -1) << "nothing before the thousandth";
        }
    }
    EXPECT_EQ(CoveredBySnapshot(), 2000);
    {
        // A run that ended there restores from it and replays the rest.
        MemoryModel next;
        MemoryKeeper nextKeeper(next);
        ASSERT_EQ(nextKeeper.Restore(&history), MemoryKeeper::Start::FromSnapshot);
        EXPECT_EQ(next.Text(), memory.Text());
    }
    ASSERT_TRUE(keeper.Save());
    EXPECT_EQ(CoveredBySnapshot(), 2900);
    EXPECT_EQ(history.LoadSnapshot(MemoryKeeper::SnapshotName)->data, RebuiltText(history));
}

// The memory then holds what a rebuild would not: no more snapshots this
// run. The one in the file serves the next start unless the odd answer,
// dated no later than it, made it stale.
TEST_F(MemoryKeeperTest, AnAnswerTheHistoryLacksOrMeetsElsewhereEndsTheSnapshotsOfTheRun)
{
    struct Case {
        const char *what;
        std::int64_t offsetMs; // from the answer before
        bool kept;
        bool snapshotServes;
    };
    for (const Case &c : {Case{"not kept", 1000, false, true},
                          Case{"dated before the one before", -1000, true, false},
                          Case{"in the same millisecond", 0, true, false}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseDir;
        History caseHistory;
        ASSERT_EQ(caseHistory.Open(caseDir.filePath(QStringLiteral("h.sqlite3")).toStdString(), kT0),
                  HistoryState::Ok);
        const std::vector<KindAnswer> rows = ScriptedAnswers(50, kT0, 8);
        Write(caseHistory, rows);
        MemoryModel memory;
        MemoryKeeper keeper(memory);
        keeper.Restore(&caseHistory);
        ASSERT_TRUE(keeper.Save());

        const KindAnswer odd{rows.back().atMs + c.offsetMs, 30, true, 1200};
        memory.Record(odd);
        keeper.Recorded(odd, c.kept && caseHistory.Record(RecordOf(odd)));
        const KindAnswer next{rows.back().atMs + 5000, 31, true, 1300};
        memory.Record(next);
        keeper.Recorded(next, caseHistory.Record(RecordOf(next)));
        EXPECT_FALSE(keeper.Save());

        const std::optional<Snapshot> snapshot = caseHistory.LoadSnapshot(MemoryKeeper::SnapshotName);
        EXPECT_EQ(snapshot.has_value(), c.snapshotServes);
        if (snapshot) {
            EXPECT_EQ(snapshot->coversAnswers, 50) << "the one from before";
        }
        MemoryModel restarted;
        MemoryKeeper restartedKeeper(restarted);
        EXPECT_EQ(restartedKeeper.Restore(&caseHistory),
                  c.snapshotServes ? MemoryKeeper::Start::FromSnapshot : MemoryKeeper::Start::Rebuilt);
        EXPECT_EQ(restarted.Text(), RebuiltText(caseHistory));
    }
}

TEST_F(MemoryKeeperTest, ClearingTheHistoryEmptiesTheMemoryAndSnapshotsStartAfresh)
{
    Write(history, ScriptedAnswers(300, kT0, 9));
    MemoryModel memory;
    MemoryKeeper keeper(memory);
    keeper.Restore(&history);
    ASSERT_TRUE(history.Clear());
    keeper.Cleared();
    EXPECT_EQ(memory.Text(), MemoryModel().Text());

    // Answers after clearing may be dated before the cleared ones.
    for (const KindAnswer &row : ScriptedAnswers(120, kT0 - 10 * kDay, 10, Ties::None))
        Answer(memory, keeper, row);
    ASSERT_TRUE(keeper.Save());
    EXPECT_EQ(CoveredBySnapshot(), 120);
    MemoryModel restarted;
    MemoryKeeper restartedKeeper(restarted);
    EXPECT_EQ(restartedKeeper.Restore(&history), MemoryKeeper::Start::FromSnapshot);
    EXPECT_EQ(restarted.Text(), RebuiltText(history));
}

// A row a newer Tarvik wrote, of a card this one does not know, is not
// recorded in the memory but is covered all the same: the history counts it
// in the snapshot's answers, and a start then restores from the snapshot.
TEST_F(MemoryKeeperTest, ARowOfValuesThisTarvikDoesNotKnowIsCoveredBySnapshots)
{
    Write(history, ScriptedAnswers(200, kT0, 11));
    {
        SqliteConnection raw;
        ASSERT_EQ(raw.Open(File(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(raw.Exec("INSERT INTO answers(at_ms, first_value, first_suit, second_value,"
                             " second_suit, kind, true_group, answer_group, right, answer_ms,"
                             " chart_id, truth_label, given_label) VALUES(" +
                             std::to_string(kT0 + 1) +
                             ", 15, 0, 3, 1, 'X3o', 9, 9, 1, 800, 'hand-groups', '9', '9')"),
                  SQLITE_OK);
    }
    MemoryModel memory;
    MemoryKeeper keeper(memory);
    ASSERT_EQ(keeper.Restore(&history), MemoryKeeper::Start::Rebuilt);
    EXPECT_TRUE(keeper.Save());
    EXPECT_EQ(CoveredBySnapshot(), 201);
    MemoryModel restarted;
    MemoryKeeper restartedKeeper(restarted);
    EXPECT_EQ(restartedKeeper.Restore(&history), MemoryKeeper::Start::FromSnapshot);
    EXPECT_EQ(restarted.Text(), RebuiltText(history));
}

// Answers merged in from another Tarvik's export, dated among the ones the
// snapshot covers, make it stale: the memory is rebuilt with them.
TEST_F(MemoryKeeperTest, AnImportOfEarlierAnswersRebuildsTheMemory)
{
    const std::vector<KindAnswer> rows = ScriptedAnswers(500, kT0, 12);
    Write(history, rows);
    {
        MemoryModel memory;
        MemoryKeeper keeper(memory);
        keeper.Restore(&history);
        ASSERT_TRUE(keeper.Save());
    }
    History laptop;
    ASSERT_EQ(laptop.Open(dir.filePath(QStringLiteral("laptop.sqlite3")).toStdString(), kT0),
              HistoryState::Ok);
    Write(laptop, ScriptedAnswers(40, rows[100].atMs + 1, 13));
    std::stringstream csv;
    ASSERT_TRUE(laptop.ExportCsv(csv));
    ASSERT_EQ(history.ImportCsv(csv).added, 40);

    MemoryModel memory;
    MemoryKeeper keeper(memory);
    EXPECT_EQ(keeper.Restore(&history), MemoryKeeper::Start::Rebuilt);
    EXPECT_EQ(memory.Text(), RebuiltText(history));
}

} // namespace
} // namespace tarvik
