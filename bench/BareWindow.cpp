// For reference beside the floor: a bare Qt window of the main window's
// size, no menu, no picture, no text, shown and drawn once, then the process
// ends. Prints the time from main() to the first showing and the memory.
#include "ExitOnFirstExpose.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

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

    tarvik::bench::PrintShown(sinceMain, applicationNs);
    tarvik::bench::EndProcess(result);
}
