// The statistics window over a history of 1,000,000 answers: from creating
// the window to its first painting, for each scope it offers. The floor is
// the same window over an empty history.
#include "MillionAnswers.h"
#include "forms/StatisticsWindow.h"
#include "history/History.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

using tarvik::History;
using tarvik::HistoryState;
using tarvik::StatisticsScope;
using tarvik::StatisticsWindow;
using namespace tarvik::bench;

History &OpenHistory(benchmark::State &state, bool million)
{
    History &full = MillionHistory(state);
    static History empty;
    static bool opened = false;
    if (!opened) {
        opened = true;
        full.StartRun(LastMs);
        empty.Open(BenchFolder() / "empty.sqlite3", LastMs);
        empty.StartRun(LastMs);
    }
    return million ? full : empty;
}

void OpenWindow(benchmark::State &state, bool million)
{
    History &history = OpenHistory(state, million);
    const auto scope = StatisticsScope(state.range(0));
    for (auto _ : state) {
        StatisticsWindow window(history, nullptr);
        window.SetClock([] { return LastMs; });
        window.SetScope(scope);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the window never showed");
        QCoreApplication::processEvents();
    }
    state.SetLabel(scope == StatisticsScope::ThisRun ? "this run"
                   : scope == StatisticsScope::LastSevenDays ? "last 7 days"
                                                              : "all time");
}

void OpenOverMillion(benchmark::State &state)
{
    OpenWindow(state, true);
}

void OpenOverEmptyFloor(benchmark::State &state)
{
    OpenWindow(state, false);
}

} // namespace

BENCHMARK(OpenOverEmptyFloor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenOverMillion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
