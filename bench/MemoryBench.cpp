// The memory model's costs: rebuilding all 169 states from a long history at
// start-up (goal: a million answers well under 50 ms), and one deal of
// "Drill weak hands" with every kind seen.
#include "trainer/BuiltInCharts.h"
#include "trainer/MemoryModel.h"
#include "trainer/Trainer.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace tarvik;

// A heavy player's history: 300 answers a day, about 3 s apart, 80 % right,
// some answer times unknown or overlong; with 169 kinds about half the
// answers are a kind's first of its day, which take the costlier FSRS path.
const std::vector<AnswerRecord> &History(int rows)
{
    static std::vector<AnswerRecord> history;
    if (int(history.size()) == rows)
        return history;
    history.clear();
    history.reserve(std::size_t(rows));
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> kind(0, HandKind::Count - 1);
    std::bernoulli_distribution right(0.8);
    std::lognormal_distribution<double> think(7.5, 0.4); // median about 1.8 s
    std::int64_t day = 1'600'000'000'000;
    std::int64_t now = day;
    for (int i = 0; i < rows; ++i) {
        if (i % 300 == 0) {
            day += 86'400'000;
            now = day;
        }
        int ms = int(think(rng));
        if (i % 97 == 0)
            ms = i % 2 ? 0 : 75'000;
        now += ms + 800;
        AnswerRecord answer;
        answer.atMs = now;
        answer.hand = HandKind(kind(rng)).OrderedHands().front();
        answer.right = right(rng);
        answer.answerMs = ms;
        history.push_back(answer);
    }
    return history;
}

void RebuildFromHistory(benchmark::State &state)
{
    const std::vector<AnswerRecord> &rows = History(int(state.range(0)));
    MemoryModel model;
    for (auto _ : state) {
        model.Rebuild(rows);
        benchmark::DoNotOptimize(model.State(HandKind(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["goal_ms"] = 50;
}

// One weak-hand deal of the trainer, every kind seen.
void DealWeakHand(benchmark::State &state, bool restrictive)
{
    ClockRandomSource random;
    MemoryModel memory;
    memory.Rebuild(History(100'000));
    Trainer trainer(BuiltInCharts::HandGroups(), random);
    trainer.SetMemory(&memory);
    trainer.SetPairsOnly(restrictive);
    if (restrictive)
        trainer.SetForcedRank(ForcedRank::Queen);
    trainer.SetDealingMode(DealingMode::WeakHands);
    for (auto _ : state) {
        trainer.DealHand();
        benchmark::DoNotOptimize(trainer.FirstCard());
    }
}

BENCHMARK(RebuildFromHistory)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DealWeakHand, NoFilter, false);
BENCHMARK_CAPTURE(DealWeakHand, PairsWithForceCard, true);

} // namespace
