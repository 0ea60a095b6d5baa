#pragma once

#include <QString>

#include <memory>

namespace tarvik {

class DrillSession;
class History;
class RandomSource;
class MainWindow;
class SecondaryWindows;

// The program's windows. Each lives until the program ends; closing a
// secondary window only hides it.
struct ApplicationWindows {
    ApplicationWindows();
    ~ApplicationWindows();
    ApplicationWindows(ApplicationWindows &&) noexcept;
    ApplicationWindows &operator=(ApplicationWindows &&) noexcept;

    // Declared first, so that they go last: the windows use them to the end.
    std::unique_ptr<History> history;
    std::unique_ptr<RandomSource> random;
    // The drill of the hand groups that the main window shows.
    std::unique_ptr<DrillSession> session;
    std::unique_ptr<MainWindow> mainWindow;
    // The back-design picker, the About and the Odds Table windows, each
    // made on its first use; they go before the main window.
    std::unique_ptr<SecondaryWindows> secondaryWindows;
};

// Sends the newer-version check's request to homePageUrl (the home page
// unless told), to be answered while the rest goes on; names the
// application, gives it its icon and its desktop entry's id, and creates
// the main window (sized to its picture), hidden, with the secondary windows
// to be made on first use. Needs a QApplication.
ApplicationWindows CreateWindows();
// The drill deals from `random` when one is given, else from a source seeded
// from the clock.
ApplicationWindows CreateWindows(const QString &homePageUrl, std::unique_ptr<RandomSource> random = {});

// Where the answer history is kept: the file named on the command line
// (--history FILE), else by the TARVIK_HISTORY environment variable, else
// history.sqlite3 in the user's data folder (~/.local/share/tarvik).
QString HistoryFile(const QString &named);

// Opens the answer history and hands it to the main window. A history that
// cannot be used never stops the drill: its answers then live in memory and
// the statistics window says why.
void OpenHistory(ApplicationWindows &windows, const QString &file);

// Shows the main window, which deals the first hand and checks for a newer
// version before it is seen; opens the history once the window is up; then
// runs the event loop until the main window is closed.
int RunApplication(ApplicationWindows &windows, const QString &historyFile);

} // namespace tarvik
