// The memory of the hand kinds at start-up over a history of 1,000,000
// answers (goal: well under 50 ms): restored from the snapshot in the file
// plus the last day's 1,440 answers after it, beside the full rebuild from
// every answer it replaces. And the snapshot's saving, which the drill does
// every thousand answers and at closing.
#include "MillionAnswers.h"
#include "forms/MemoryKeeper.h"
#include "history/History.h"
#include "trainer/HandKind.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <optional>

namespace {

using namespace tarvik;
using namespace tarvik::bench;

// The snapshot covers every answer up to a day before the last.
constexpr std::int64_t SnapshotMs = LastMs - DayMs;


void DropSnapshot()
{
    sqlite3 *db = nullptr;
    sqlite3_open(Million().path.c_str(), &db);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "DELETE FROM snapshots", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The snapshot an earlier run would have left: the memory of every answer
// up to SnapshotMs.
bool MakeSnapshot(History &history)
{
    MemoryModel memory;
    std::int64_t covered = 0;
    const bool read = history.ForEachAnswer([&](const AnswerRecord &answer) {
        if (answer.atMs > SnapshotMs)
            return;
        memory.Record({answer.atMs, answer.Kind().Id(), answer.right, int(answer.answerMs)});
        ++covered;
    });
    return read && history.SaveSnapshot(MemoryKeeper::SnapshotName, {covered, SnapshotMs, memory.Text()});
}

void RestoreFromSnapshot(benchmark::State &state)
{
    History &history = MillionHistory(state);
    if (!history.LoadSnapshot(MemoryKeeper::SnapshotName) && !MakeSnapshot(history)) {
        state.SkipWithError("the snapshot could not be made");
        return;
    }
    for (auto _ : state) {
        MemoryModel memory;
        MemoryKeeper keeper(memory);
        if (keeper.Restore(&history) != MemoryKeeper::Start::FromSnapshot) {
            state.SkipWithError("the snapshot was not used");
            break;
        }
        benchmark::DoNotOptimize(memory.State(HandKind(0)));
    }
    state.counters["goal_ms"] = 50;
}

void RestoreByFullRebuild(benchmark::State &state)
{
    History &history = MillionHistory(state);
    DropSnapshot();
    for (auto _ : state) {
        MemoryModel memory;
        MemoryKeeper keeper(memory);
        if (keeper.Restore(&history) != MemoryKeeper::Start::Rebuilt) {
            state.SkipWithError("a snapshot was found");
            break;
        }
        benchmark::DoNotOptimize(memory.State(HandKind(0)));
    }
}

// One snapshot of a memory that covers all million answers.
void SaveSnapshot(benchmark::State &state)
{
    History &history = MillionHistory(state);
    MemoryModel memory;
    MemoryKeeper keeper(memory);
    keeper.Restore(&history);
    const Snapshot snapshot{Answers, LastMs, memory.Text()};
    for (auto _ : state) {
        if (!history.SaveSnapshot(MemoryKeeper::SnapshotName, snapshot)) {
            state.SkipWithError(std::to_string(int(history.State())).c_str());
            break;
        }
    }
    DropSnapshot();
}

} // namespace

BENCHMARK(RestoreFromSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreByFullRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveSnapshot)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
