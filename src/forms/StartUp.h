#pragma once

#include <memory>

namespace tarvik {

class AboutWindow;
class MainWindow;
class BackDesignPicker;
class OddsTableWindow;

// The program's windows. Each lives until the program ends; closing a
// secondary window only hides it.
struct ApplicationWindows {
    ApplicationWindows();
    ~ApplicationWindows();
    ApplicationWindows(ApplicationWindows &&) noexcept;
    ApplicationWindows &operator=(ApplicationWindows &&) noexcept;

    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<BackDesignPicker> backDesignPicker;
    std::unique_ptr<AboutWindow> aboutWindow;
    std::unique_ptr<OddsTableWindow> oddsTableWindow;
};

// Names the application, gives it its icon and its desktop entry's id, and
// creates the four windows in their fixed order, all hidden: the main window
// (sized to its picture), the back-design picker, the About window (sized
// to its picture) and the Odds Table window. Needs a QApplication.
ApplicationWindows CreateWindows();

// Shows the main window, which deals the first hand and checks for a newer
// version before it is seen, then runs the event loop until it is closed.
int RunApplication(ApplicationWindows &windows);

} // namespace tarvik
