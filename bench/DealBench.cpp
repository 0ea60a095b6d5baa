// The cost of a deal beside its floor: the same number of bare random draws.
//
// A deal draws suit, value, suit, value per attempt. With no filter an attempt
// is kept unless both cards are the same (2704 / 2652 attempts a deal); with
// "Pairs Only" and a "Force Card" value only 12 of the 2704 draws pass
// (2704 / 12 attempts a deal).
#include "trainer/BuiltInCharts.h"
#include "trainer/Random.h"
#include "trainer/Trainer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using tarvik::Trainer;

constexpr double kAttemptsNoFilter = 2704.0 / 2652.0;
constexpr double kAttemptsRestrictive = 2704.0 / 12.0;

void DealNoFilter(benchmark::State &state)
{
    tarvik::ClockRandomSource random;
    Trainer trainer(tarvik::BuiltInCharts::HandGroups(), random);
    trainer.SetPairsOnly(false);
    for (auto _ : state) {
        trainer.DealHand();
        benchmark::DoNotOptimize(trainer.FirstCard());
    }
    state.counters["attempts/deal"] = kAttemptsNoFilter;
}

void DealPairsWithForceCard(benchmark::State &state)
{
    tarvik::ClockRandomSource random;
    Trainer trainer(tarvik::BuiltInCharts::HandGroups(), random);
    trainer.SetPairsOnly(true);
    trainer.SetForcedRank(tarvik::ForcedRank::Queen);
    for (auto _ : state) {
        trainer.DealHand();
        benchmark::DoNotOptimize(trainer.FirstCard());
    }
    state.counters["attempts/deal"] = kAttemptsRestrictive;
}

// The floor: the random draws that a deal needs on average, and nothing else.
void DrawsFloor(benchmark::State &state, double attempts)
{
    // Spread the fractional attempt over iterations so the mean is exact.
    tarvik::ClockRandomSource random;
    tarvik::RandomSource &source = random;
    double owed = 0;
    for (auto _ : state) {
        owed += attempts;
        int n = int(owed);
        owed -= n;
        for (int i = 0; i < n; ++i) {
            benchmark::DoNotOptimize(source.Below(4));
            benchmark::DoNotOptimize(source.Below(13));
            benchmark::DoNotOptimize(source.Below(4));
            benchmark::DoNotOptimize(source.Below(13));
        }
    }
    state.counters["attempts/deal"] = attempts;
}

BENCHMARK(DealNoFilter);
BENCHMARK_CAPTURE(DrawsFloor, NoFilter, kAttemptsNoFilter);
BENCHMARK(DealPairsWithForceCard);
BENCHMARK_CAPTURE(DrawsFloor, PairsWithForceCard, kAttemptsRestrictive);

// Prints each deal beside its floor once the runs are done.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            m_ns[run.benchmark_name()] = run.GetAdjustedRealTime();
            // A benchmark with a goal of its own in milliseconds.
            if (const auto goal = run.counters.find("goal_ms"); goal != run.counters.end())
                m_goalsMs[run.benchmark_name()] = {
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3,
                    goal->second.value};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Compare("DealNoFilter", "DrawsFloor/NoFilter", 0);
        Compare("DealPairsWithForceCard", "DrawsFloor/PairsWithForceCard", 1.5);
        for (const auto &[name, figure] : m_goalsMs)
            std::printf("%-32s %10.2f ms  (goal < %.0f ms: %s)\n", name.c_str(), figure.first, figure.second,
                        figure.first < figure.second ? "met" : "MISSED");
    }

private:
    void Compare(const std::string &deal, const std::string &floor, double goal)
    {
        if (!m_ns.count(deal) || !m_ns.count(floor))
            return;
        const double ratio = m_ns[deal] / m_ns[floor];
        std::printf("%-24s %10.1f ns  floor %10.1f ns  ratio %.2f", deal.c_str(), m_ns[deal], m_ns[floor], ratio);
        if (goal > 0)
            std::printf("  (goal <= %.1f: %s)", goal, ratio <= goal ? "met" : "MISSED");
        std::printf("\n");
    }

    std::map<std::string, double> m_ns;
    std::map<std::string, std::pair<double, double>> m_goalsMs; // figure, goal
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
