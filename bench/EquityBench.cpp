// The hand evaluator and exact equity.
//
// The evaluator: every seven-card hand in order, each built from the hand of
// its first six as an equity enumeration builds it (its category counts
// checked against the published ones, as are the five-card hands'), and
// random seven-card hands valued from scratch, one thread. Equity: a hand
// against a hand, against one random hand (two threads) and against a range
// of 200 combinations, all exact.
//
// The figures are CPU times, the calling thread's: the cores are shared with
// other jobs, whose share of them the wall clock would count as ours. With
// two threads the calling one counts half the boards, the other the rest at
// the same time.
//
// Besides Google Benchmark's table it prints one line a figure:
//   evaluator-enumerate-Mps N   evaluator-random-Mps N
//   evaluator-counts OK|WRONG (five and seven cards)
//   equity-hand-vs-hand-ms N    equity-hand-vs-random-ms N
//   equity-hand-vs-range-exact-ms N (two threads)
//   equity-hand-vs-range-sampled-ms N standard-error E %
#include "equity/ExactEquity.h"
#include "equity/PokerHand.h"
#include "equity/SampledEquity.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tarvik;

using Counts = std::array<std::uint64_t, HandCategoryCount>;
constexpr Counts FiveCardCounts = {1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 40};
constexpr Counts SevenCardCounts = {23294460, 58627800, 31433400, 6461620, 6180020,
                                    4047644,  3473184,  224848,   41584};

std::map<std::string, double> figures;
bool countsRight = true;
double rangeError = -1;

Counts EnumerateSevenCards()
{
    // Four tallies taken in turn: one alone would chain every hand's count
    // to the one before through memory, and time that instead.
    std::array<Counts, 4> tallies{};
    for (int a = 0; a < 46; ++a) {
        const PokerHand h1 = PokerHand().With(a);
        for (int b = a + 1; b < 47; ++b) {
            const PokerHand h2 = h1.With(b);
            for (int c = b + 1; c < 48; ++c) {
                const PokerHand h3 = h2.With(c);
                for (int d = c + 1; d < 49; ++d) {
                    const PokerHand h4 = h3.With(d);
                    for (int e = d + 1; e < 50; ++e) {
                        const PokerHand h5 = h4.With(e);
                        for (int f = e + 1; f < 51; ++f) {
                            const PokerHand h6 = h5.With(f);
                            for (int g = f + 1; g < 52; ++g)
                                ++tallies[std::size_t(g & 3)][std::size_t(CategoryOf(h6.With(g).Value()))];
                        }
                    }
                }
            }
        }
    }
    Counts counts{};
    for (const Counts &tally : tallies)
        for (std::size_t c = 0; c < counts.size(); ++c)
            counts[c] += tally[c];
    return counts;
}

Counts EnumerateFiveCards()
{
    Counts counts{};
    for (int a = 0; a < 48; ++a)
        for (int b = a + 1; b < 49; ++b)
            for (int c = b + 1; c < 50; ++c)
                for (int d = c + 1; d < 51; ++d)
                    for (int e = d + 1; e < 52; ++e)
                        ++counts[std::size_t(CategoryOf(PokerHand().With(a).With(b).With(c).With(d).With(e).Value()))];
    return counts;
}

void EvaluatorEnumerate(benchmark::State &state)
{
    Counts counts{};
    for (auto _ : state) {
        counts = EnumerateSevenCards();
        benchmark::DoNotOptimize(counts);
    }
    countsRight = countsRight && counts == SevenCardCounts && EnumerateFiveCards() == FiveCardCounts;
    state.counters["Mps"] = benchmark::Counter(133784560.0 * double(state.iterations()) / 1e6,
                                               benchmark::Counter::kIsRate);
}

void EvaluatorRandom(benchmark::State &state)
{
    constexpr std::size_t HandCount = 1 << 20;
    std::vector<std::array<std::uint8_t, 7>> hands(HandCount);
    std::mt19937_64 engine(7);
    for (auto &hand : hands) {
        std::array<int, 52> deck{};
        for (int i = 0; i < 52; ++i)
            deck[std::size_t(i)] = i;
        for (std::size_t i = 0; i < 7; ++i) {
            std::swap(deck[i], deck[i + engine() % (52 - i)]);
            hand[i] = std::uint8_t(deck[i]);
        }
    }
    for (auto _ : state) {
        unsigned sum = 0;
        for (const auto &hand : hands) {
            PokerHand h;
            for (std::uint8_t card : hand)
                h = h.With(card);
            sum += h.Value();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["Mps"] = benchmark::Counter(double(HandCount) * double(state.iterations()) / 1e6,
                                               benchmark::Counter::kIsRate);
}

Combo ComboOf(const char *text) { return *Combo::Parse(text); }

void HandVsHand(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityAgainstHand(ComboOf("AcAd"), ComboOf("KsKh")));
}

// Against one random hand: a pair, a suited and an offsuit hand, since the
// suited meets the most boards with flushes.
const char *const RandomHandHeroes[] = {"AsAh", "AcKc", "7h2s"};

void HandVsRandom(benchmark::State &state)
{
    const Combo hero = ComboOf(RandomHandHeroes[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityAgainstRandomHand(hero, 2));
    state.SetLabel(RandomHandHeroes[state.range(0)]);
}

// 200 combinations: 22+, A2s+, K9s+, QTs+, ATo+ and two of JTs; hero holds
// none of their cards' ranks but the Jack and Ten.
WeightedRange TwoHundredCombinations()
{
    WeightedRange range;
    for (const char *kind : {"AA", "KK", "QQ", "JJ", "TT", "99", "88", "77", "66", "55", "44", "33", "22",
                             "AKs", "AQs", "AJs", "ATs", "A9s", "A8s", "A7s", "A6s", "A5s", "A4s", "A3s",
                             "A2s", "KQs", "KJs", "KTs", "K9s", "QJs", "QTs", "AKo", "AQo", "AJo", "ATo"})
        range.SetKind(*HandKind::Parse(kind), FullShare);
    range.SetWeight(ComboOf("JsTs"), FullShare);
    range.SetWeight(ComboOf("JdTd"), FullShare);
    return range;
}

void HandVsRange(benchmark::State &state)
{
    const WeightedRange range = TwoHundredCombinations();
    const int threads = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(EquityAgainstRange(ComboOf("JhTh"), range, threads));
    state.SetLabel(std::to_string(range.ComboCount()) + " combinations, " + std::to_string(threads) + " thread(s)");
}

// The same range sampled, 100,000 deals: a standard error of at most
// 0.5 / sqrt(100,000), 0.16 %.
void HandVsRangeSampled(benchmark::State &state)
{
    const WeightedRange range = TwoHundredCombinations();
    std::mt19937_64 engine(200);
    SampledEquity sampled;
    for (auto _ : state) {
        sampled = SampleEquityAgainstRange(ComboOf("JhTh"), range, 100000, engine);
        benchmark::DoNotOptimize(sampled);
    }
    rangeError = sampled.standardError;
    state.SetLabel(std::to_string(range.ComboCount()) + " combinations, 100,000 deals");
}

BENCHMARK(EvaluatorEnumerate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EvaluatorRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(HandVsHand)->Unit(benchmark::kMillisecond);
BENCHMARK(HandVsRandom)->Unit(benchmark::kMillisecond)->DenseRange(0, 2)->Iterations(3);
BENCHMARK(HandVsRange)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2);
BENCHMARK(HandVsRangeSampled)->Unit(benchmark::kMillisecond);

// Keeps each run's figures for the lines after the table.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    // No colours: scripts/bench reads the lines that follow the table.
    FigureReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            for (const auto &[counter, value] : run.counters)
                figures[name + ":" + counter] = value;
            figures[name] = run.GetAdjustedCPUTime();
        }
    }
};

double Figure(const std::string &name) { return figures.count(name) ? figures[name] : -1; }

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("evaluator-enumerate-Mps %.1f\n", Figure("EvaluatorEnumerate/iterations:3:Mps"));
    std::printf("evaluator-random-Mps %.1f\n", Figure("EvaluatorRandom:Mps"));
    std::printf("evaluator-counts %s\n", countsRight ? "OK" : "WRONG");
    std::printf("equity-hand-vs-hand-ms %.2f\n", Figure("HandVsHand"));
    double slowest = -1;
    for (int i = 0; i < 3; ++i)
        slowest = std::max(slowest, Figure("HandVsRandom/" + std::to_string(i) + "/iterations:3"));
    std::printf("equity-hand-vs-random-ms %.1f\n", slowest);
    std::printf("equity-hand-vs-range-exact-ms %.2f\n", Figure("HandVsRange/2"));
    std::printf("equity-hand-vs-range-sampled-ms %.2f standard-error %.3f %%\n", Figure("HandVsRangeSampled"),
                100 * rangeError);
    return countsRight ? 0 : 1;
}
