// Start-up as the program does it, ended at the main window's first showing:
// four windows created, pictures decoded, the first hand dealt and the
// newer-version check answered "404" by a server on loopback. Prints the time
// from main() to the first showing and the peak resident memory.
#include "ExitOnFirstExpose.h"
#include "NotFoundServer.h"
#include "ProcessMemory.h"

#include "forms/MainWindow.h"
#include "forms/StartUp.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QElapsedTimer>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();

    QApplication app(argc, argv);
    const qint64 applicationNs = sinceMain.nsecsElapsed();
    try {
        tarvik::bench::NotFoundServer site;
        tarvik::ApplicationWindows forms = tarvik::CreateWindows();
        const qint64 formsNs = sinceMain.nsecsElapsed();
        forms.mainWindow->SetVersionCheckAddress(site.Url());
        new tarvik::bench::ExitOnFirstExpose(forms.mainWindow.get());
        // A history of the probe's own: the run leaves the user's alone.
        const QTemporaryDir data;
        const int result = tarvik::RunApplication(forms, data.filePath(QStringLiteral("history.sqlite3")));

        std::printf("shown-after-ms %.2f peak-rss-kib %ld application-ms %.2f forms-created-ms %.2f\n",
                    double(sinceMain.nsecsElapsed()) / 1e6, tarvik::bench::PeakResidentKiB(), double(applicationNs) / 1e6,
                    double(formsNs) / 1e6);
        if (site.RequestsAnswered() != 1) {
            std::fprintf(stderr, "startup probe: the version check asked %d times, not once\n",
                         site.RequestsAnswered());
            return 2;
        }
        return result;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "startup probe: %s\n", error.what());
        return 2;
    }
}
