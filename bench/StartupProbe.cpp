// Start-up as the program does it, ended at the main window's first showing:
// the windows created, pictures decoded, the first hand dealt and the
// newer-version check answered "404" by a server on loopback. Prints the time
// from main() to the first showing and the resident memory.
#include "ExitOnFirstExpose.h"
#include "NotFoundServer.h"

#include "forms/MainWindow.h"
#include "forms/StartUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    QApplication app(argc, argv);
    const qint64 applicationNs = sinceMain.nsecsElapsed();
    int result = 2;
    try {
        tarvik::bench::NotFoundServer site;
        tarvik::ApplicationWindows forms = tarvik::CreateWindows(site.Url());
        const qint64 formsNs = sinceMain.nsecsElapsed();
        new tarvik::bench::ExitOnFirstExpose(forms.mainWindow.get());
        // A history of the probe's own: the run leaves the user's alone.
        QTemporaryDir data;
        result = tarvik::RunApplication(forms, data.filePath(QStringLiteral("history.sqlite3")));
        tarvik::bench::PrintShown(sinceMain, applicationNs);
        std::printf(" forms-created-ms %.2f", double(formsNs) / 1e6);
        // The process ends without destructors: the folder goes now.
        data.remove();
        if (site.RequestsAnswered() != 1) {
            std::fprintf(stderr, "startup probe: the version check asked %d times, not once\n",
                         site.RequestsAnswered());
            result = 2;
        }
        // Here, not after the windows and the server are torn down: the
        // floors tear nothing down either.
        tarvik::bench::EndProcess(result);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "startup probe: %s\n", error.what());
    }
    tarvik::bench::EndProcess(result);
}
