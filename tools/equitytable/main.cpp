// tarvik_equitytable OUTPUT.inc: every hand kind's equity against 1 to 9
// random opponents, written as the rows KindEquity.cpp reads (normally
// src/equity/KindEquityTable.inc). Against one opponent exact, with both
// cores; against more by Monte Carlo, a cell to a core, each cell seeded by
// its kind and its number of opponents so that a run gives the same table
// whatever the threads do, and dealt until its standard error is under
// 0.05 %. Takes minutes: run a release build, niced.
#include "equity/ExactEquity.h"
#include "equity/KindEquity.h"
#include "equity/SampledEquity.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using namespace tarvik;

constexpr int Threads = 2;
// Aimed a little under the promised 0.05 %, so that the run meant to reach
// it does.
constexpr double AimedError = 0.00045;
constexpr double PromisedError = 0.0005;
constexpr std::uint64_t PilotDeals = 100000;

struct Cell {
    double equity = 0;
    double standardError = 0;
    std::uint64_t deals = 0;
};

Cell Sampled(HandKind kind, int opponents)
{
    const Combo hero = CombosOf(kind).front();
    std::mt19937_64 engine(std::uint64_t(1000 * kind.Id() + opponents));
    const SampledEquity pilot = SampleEquityAgainstRandomHands(hero, opponents, PilotDeals, engine);
    const double variance = pilot.standardError * pilot.standardError * double(PilotDeals);
    std::uint64_t deals = std::max<std::uint64_t>(PilotDeals, std::uint64_t(std::ceil(variance / (AimedError * AimedError))));
    for (;; deals *= 2) {
        const SampledEquity result = SampleEquityAgainstRandomHands(hero, opponents, deals, engine);
        if (result.standardError < PromisedError)
            return {result.equity, result.standardError, result.deals};
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvik_equitytable OUTPUT.inc\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<std::array<Cell, MaxKindEquityOpponents>> table(HandKind::Count);

    for (int id = 0; id < HandKind::Count; ++id) {
        const ShowdownTally tally = EquityAgainstRandomHand(CombosOf(HandKind(id)).front(), Threads);
        table[std::size_t(id)][0] = {tally.Equity(), 0, tally.Total()};
    }
    std::fprintf(stderr, "against one random hand, exact: %.0f s\n", seconds());

    std::atomic<int> next{0};
    const int cells = HandKind::Count * (MaxKindEquityOpponents - 1);
    auto work = [&] {
        for (int cell = next++; cell < cells; cell = next++) {
            const int id = cell / (MaxKindEquityOpponents - 1);
            const int opponents = 2 + cell % (MaxKindEquityOpponents - 1);
            table[std::size_t(id)][std::size_t(opponents - 1)] = Sampled(HandKind(id), opponents);
            if (opponents == MaxKindEquityOpponents)
                std::fprintf(stderr, "%s done at %.0f s\n", HandKind(id).Text().c_str(), seconds());
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back(work);
    for (std::thread &worker : workers)
        worker.join();

    double largestError = 0;
    std::uint64_t fewestDeals = ~std::uint64_t(0);
    for (const auto &row : table)
        for (int o = 1; o < MaxKindEquityOpponents; ++o) {
            largestError = std::max(largestError, row[std::size_t(o)].standardError);
            fewestDeals = std::min(fewestDeals, row[std::size_t(o)].deals);
        }

    std::ofstream out(argv[1]);
    out << "// Written by tools/equitytable: each hand kind's equity against 1 to 9\n"
           "// random opponents, a row a kind in the order of its id. Against one:\n"
           "// exact, over every board and every opposing hand. Against 2 to 9: Monte\n"
           "// Carlo, each cell seeded by 1000 * kind id + opponents, at least "
        << fewestDeals << " deals,\n"
           "// the largest standard error "
        << largestError * 100 << " %.\n";
    char line[256];
    for (int id = 0; id < HandKind::Count; ++id) {
        const auto &row = table[std::size_t(id)];
        int length = std::snprintf(line, sizeof line, "{%.6f", row[0].equity);
        for (int o = 1; o < MaxKindEquityOpponents; ++o)
            length += std::snprintf(line + length, sizeof line - std::size_t(length), ", %.5f", row[std::size_t(o)].equity);
        out << line << "}, // " << HandKind(id).Text() << '\n';
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "tarvik_equitytable: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(stderr, "written in %.0f s; largest standard error %.4f %%\n", seconds(), largestError * 100);
    return 0;
}
