// The floor of start-up: a bare Qt window of the main window's size, shown
// and drawn once, then the program ends. Prints the time from main() to the
// first showing and the peak resident memory.
#include "ExitOnFirstExpose.h"
#include "ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    QApplication app(argc, argv);
    const qint64 applicationNs = sinceMain.nsecsElapsed();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(700, 435);
    new tarvik::bench::ExitOnFirstExpose(&window);
    window.show();
    const int result = QApplication::exec();

    std::printf("shown-after-ms %.2f peak-rss-kib %ld application-ms %.2f\n", double(sinceMain.nsecsElapsed()) / 1e6,
                tarvik::bench::PeakResidentKiB(), double(applicationNs) / 1e6);
    return result;
}
