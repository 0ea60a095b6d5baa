#include "forms/StartUp.h"

#include "forms/About.h"
#include "forms/ApplicationTitle.h"
#include "forms/Table.h"
#include "forms/U_Cards2.h"
#include "forms/U_Select.h"
#include "platform/PictureResources.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace tarvik {

TApplicationForms::TApplicationForms() = default;
TApplicationForms::~TApplicationForms() = default;
TApplicationForms::TApplicationForms(TApplicationForms &&) noexcept = default;
TApplicationForms &TApplicationForms::operator=(TApplicationForms &&) noexcept = default;

namespace {

// Every size compiled in; QIcon reads each file's size from the file.
QIcon ApplicationIcon()
{
    const QDir folder(QStringLiteral(":/icons"));
    const QStringList files = folder.entryList({QStringLiteral("tarvik-*.png")}, QDir::Files);
    if (files.isEmpty())
        throw EResNotFound(folder.filePath(QStringLiteral("tarvik-*.png")));
    QIcon icon;
    for (const QString &file : files)
        icon.addFile(folder.filePath(file));
    return icon;
}

} // namespace

TApplicationForms CreateForms()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setWindowIcon(ApplicationIcon());
    // The desktop entry's id, so that the desktop pairs our windows with it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvik"));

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
