// The charts window: a full repaint of its 13 x 13 grid (what every step of
// a painting drag costs at most), into an image and as the widget on screen;
// and the window opened over a folder of 200 chart files, up to its first
// painting.
#include "forms/ChartGridEditor.h"
#include "forms/ChartsWindow.h"
#include "session/ChartStore.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace tarvik;

// Raise, Call and Fold shared out differently in every kind: every cell has
// three bands, the most a cell of this chart can cost.
HandChart MixedChart(std::string id, unsigned seed)
{
    std::mt19937 random(seed);
    HandChart chart(std::move(id), "Mixed", {{"Raise", "r", 0xc0392b}, {"Call", "c", 0x2e86c1}, {"Fold", "f", {}}}, 2);
    for (int kind = 0; kind < HandKind::Count; ++kind) {
        Share cell[3]{};
        cell[0] = Share(1 + random() % (FullShare / 2));
        cell[1] = Share(1 + random() % (FullShare / 2 - 1));
        cell[2] = Share(FullShare - cell[0] - cell[1]);
        for (Combo combo : CombosOf(HandKind(kind)))
            chart.SetCell(combo, cell);
    }
    return chart;
}

void GridRenderToImage(benchmark::State &state)
{
    const HandChart chart = MixedChart("mixed", 1);
    ChartGridEditor grid;
    grid.SetChart(&chart);
    grid.resize(13 * 40, 13 * 40);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        grid.Render(painter, QRectF(QPointF(0, 0), grid.size()));
    }
}
BENCHMARK(GridRenderToImage)->Unit(benchmark::kMillisecond);

// The widget shown and painted again at once, as a drag's update is.
void GridRepaintShown(benchmark::State &state)
{
    const HandChart chart = MixedChart("mixed", 2);
    ChartGridEditor grid;
    grid.SetChart(&chart);
    grid.resize(13 * 40, 13 * 40);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        state.SkipWithError("the grid never showed");
    for (auto _ : state)
        grid.repaint();
}
BENCHMARK(GridRepaintShown)->Unit(benchmark::kMillisecond);

void OpenWith200Charts(benchmark::State &state)
{
    QTemporaryDir folder;
    const fs::path charts = fs::path(folder.path().toStdString()) / "charts";
    {
        ChartStore store(charts);
        store.LoadAll(); // the examples, once
        for (int i = 0; i < 200; ++i)
            store.Save(MixedChart("chart-" + std::to_string(i), unsigned(i)));
    }
    for (auto _ : state) {
        ChartsWindow window(charts);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the window never showed");
        QCoreApplication::processEvents();
        if (window.ChartCount() != 203)
            state.SkipWithError("the window does not list 203 charts");
    }
}
BENCHMARK(OpenWith200Charts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its place in the settings: not in the user's.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
