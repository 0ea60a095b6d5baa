// Range notation and chart files.
//
// A full chart: all 1,326 combinations, each with a weight of its own (the
// worst case: nothing groups, every combination is its own item, about
// 16 KiB of text), its range read and written in each dialect, and the
// chart of three answers made from it read and written as a file.
// A folder: 200 chart files of 169 mixed kinds each, listed by ChartStore
// from the temporary folder (warm: the files are in the page cache).
#include "session/ChartStore.h"
#include "trainer/ChartText.h"
#include "trainer/RangeNotation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace tarvik;

// Every combination at a weight of its own, 1 to 9,999 ten-thousandths.
WeightedRange FullMixedRange()
{
    std::mt19937 random(1326);
    WeightedRange range;
    for (int id = 0; id < Combo::Count; ++id)
        range.SetWeight(Combo(id), Share(1 + random() % (FullShare - 1)));
    return range;
}

// Raise, Call and Fold shared out over every combination (or every kind).
HandChart MixedChart(std::string id, bool byKind, unsigned seed)
{
    std::mt19937 random(seed);
    HandChart chart(std::move(id), "Mixed", {{"Raise", "r", 0xc0392b}, {"Call", "c", 0x2e86c1}, {"Fold", "f", {}}},
                    2);
    for (int kind = 0; kind < HandKind::Count; ++kind) {
        Share cell[3]{};
        for (Combo combo : CombosOf(HandKind(kind))) {
            if (!byKind || combo == CombosOf(HandKind(kind)).front()) {
                cell[0] = Share(random() % (FullShare + 1));
                cell[1] = Share(random() % (FullShare - cell[0] + 1));
                cell[2] = Share(FullShare - cell[0] - cell[1]);
            }
            chart.SetCell(combo, cell);
        }
    }
    return chart;
}

void ParseRangeFullMixed(benchmark::State &state)
{
    const RangeDialect dialect = RangeDialect(state.range(0));
    const std::string text = *WriteRange(FullMixedRange(), dialect);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseRange(text));
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}
BENCHMARK(ParseRangeFullMixed)
    ->Arg(int(RangeDialect::Solver))
    ->Arg(int(RangeDialect::Equilab))
    ->Arg(int(RangeDialect::Flopzilla))
    ->Unit(benchmark::kMicrosecond);

void WriteRangeFullMixed(benchmark::State &state)
{
    const RangeDialect dialect = RangeDialect(state.range(0));
    const WeightedRange range = FullMixedRange();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRange(range, dialect));
}
BENCHMARK(WriteRangeFullMixed)
    ->Arg(int(RangeDialect::Solver))
    ->Arg(int(RangeDialect::Equilab))
    ->Arg(int(RangeDialect::Flopzilla))
    ->Unit(benchmark::kMicrosecond);

void ParseChartFullMixed(benchmark::State &state)
{
    const std::string text = WriteChart(MixedChart("full", false, 7));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseChart(text));
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}
BENCHMARK(ParseChartFullMixed)->Unit(benchmark::kMicrosecond);

void WriteChartFullMixed(benchmark::State &state)
{
    const HandChart chart = MixedChart("full", false, 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteChart(chart));
}
BENCHMARK(WriteChartFullMixed)->Unit(benchmark::kMicrosecond);

void LoadAll200Charts(benchmark::State &state)
{
    std::string pattern = (fs::temp_directory_path() / "tarvik-chart-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    {
        ChartStore store(folder);
        store.LoadAll(); // the examples, once
        for (int i = 0; i < 200; ++i)
            store.Save(MixedChart("chart-" + std::to_string(i), true, unsigned(i)));
    }
    for (auto _ : state) {
        ChartStore store(folder);
        const ChartListing listing = store.LoadAll();
        if (listing.charts.size() != 203 || !listing.problems.empty())
            state.SkipWithError("the folder does not list 200 charts");
        benchmark::DoNotOptimize(listing);
    }
    fs::remove_all(folder);
}
BENCHMARK(LoadAll200Charts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
