#pragma once

#include <memory>

namespace tarvik {

class TAboutForm;
class TForm1;
class TOKBottomDlg;
class TTableForm;

// The program's windows. Each lives until the program ends; closing a
// secondary window only hides it.
struct TApplicationForms {
    TApplicationForms();
    ~TApplicationForms();
    TApplicationForms(TApplicationForms &&) noexcept;
    TApplicationForms &operator=(TApplicationForms &&) noexcept;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TOKBottomDlg> OKBottomDlg;
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TTableForm> TableForm;
};

// Names the application, gives it its icon and its desktop entry's id, and
// creates the four windows in their fixed order, all hidden: the main window
// (its FormCreate runs), the back-design picker, the About window (its
// FormCreate runs) and the Odds Table window. Needs a QApplication.
TApplicationForms CreateForms();

// Shows the main window, which deals the first hand and checks for a newer
// version before it is seen, then runs the event loop until it is closed.
int RunApplication(TApplicationForms &forms);

} // namespace tarvik
