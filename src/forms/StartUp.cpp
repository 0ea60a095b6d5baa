#include "forms/StartUp.h"

#include "forms/AboutWindow.h"
#include "forms/ApplicationTitle.h"
#include "forms/BackDesignPicker.h"
#include "forms/MainWindow.h"
#include "forms/OddsTableWindow.h"
#include "platform/PictureResources.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace tarvik {

ApplicationWindows::ApplicationWindows() = default;
ApplicationWindows::~ApplicationWindows() = default;
ApplicationWindows::ApplicationWindows(ApplicationWindows &&) noexcept = default;
ApplicationWindows &ApplicationWindows::operator=(ApplicationWindows &&) noexcept = default;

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

ApplicationWindows CreateWindows()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setWindowIcon(ApplicationIcon());
    // The desktop entry's id, so that the desktop pairs our windows with it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvik"));

    ApplicationWindows windows;
    windows.mainWindow = std::make_unique<MainWindow>();
    windows.backDesignPicker = std::make_unique<BackDesignPicker>();
    windows.aboutWindow = std::make_unique<AboutWindow>();
    windows.oddsTableWindow = std::make_unique<OddsTableWindow>();

    // Only the main window's closing ends the program, even while the Odds
    // Table window is open.
    for (QWidget *secondary : std::initializer_list<QWidget *>{windows.backDesignPicker.get(), windows.aboutWindow.get(),
                                                               windows.oddsTableWindow.get()})
        secondary->setAttribute(Qt::WA_QuitOnClose, false);

    windows.mainWindow->SetSecondaryWindows(windows.aboutWindow.get(), windows.oddsTableWindow.get());
    return windows;
}

int RunApplication(ApplicationWindows &windows)
{
    windows.mainWindow->show();
    return QApplication::exec();
}

} // namespace tarvik
