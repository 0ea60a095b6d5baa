// Takes the README's picture of the charts window: the example charts in a
// temporary folder, the big blind's defence on show with a few mixed cells
// selected, offscreen.
//
//   tarvik_charts_screenshot <folder>   writes charts.png
#include "forms/ChartsWindow.h"
#include "trainer/HandKind.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The window keeps its place in the settings: not in the user's.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    tarvik::ChartsWindow window(dir.filePath(QStringLiteral("charts")).toStdString());
    window.resize(1180, 760);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    for (int index = 0; index < window.ChartCount(); ++index)
        if (window.ChartAt(index).Name().starts_with("Big blind"))
            window.SelectChart(window.ChartAt(index).Id());
    // A mixed cell to show the bands: some suited aces called a third of the time.
    window.SetBrushAnswer(1);
    window.SelectRange(QStringLiteral("A5s-A2s"));
    window.SetSelectedFrequency(3333);
    window.Ui().cellDetails->setText(window.Ui().grid->CellDetails(*tarvik::HandKind::Parse("A5s")));
    window.SaveNow();
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("charts.png"));
    if (!window.grab().save(path, "PNG")) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("screenshot: %s\n", qPrintable(path));
    return 0;
}
