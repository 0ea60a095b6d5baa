#include "forms/StartUp.h"

#include "forms/About.h"
#include "forms/ApplicationTitle.h"
#include "forms/Table.h"
#include "forms/U_Cards2.h"
#include "forms/U_Select.h"

#include <QApplication>

namespace tarvik {

TApplicationForms::TApplicationForms() = default;
TApplicationForms::~TApplicationForms() = default;
TApplicationForms::TApplicationForms(TApplicationForms &&) noexcept = default;
TApplicationForms &TApplicationForms::operator=(TApplicationForms &&) noexcept = default;

TApplicationForms CreateForms()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));

    TApplicationForms forms;
    forms.Form1 = std::make_unique<TForm1>();
    forms.OKBottomDlg = std::make_unique<TOKBottomDlg>();
    forms.AboutForm = std::make_unique<TAboutForm>();
    forms.TableForm = std::make_unique<TTableForm>();

    // Only the main window's closing ends the program, even while the Odds
    // Table window is open.
    for (QWidget *secondary : std::initializer_list<QWidget *>{forms.OKBottomDlg.get(), forms.AboutForm.get(),
                                                               forms.TableForm.get()})
        secondary->setAttribute(Qt::WA_QuitOnClose, false);

    forms.Form1->SetSecondaryWindows(forms.AboutForm.get(), forms.TableForm.get());
    return forms;
}

int RunApplication(TApplicationForms &forms)
{
    forms.Form1->show();
    return QApplication::exec();
}

} // namespace tarvik
