#include "forms/StartUp.h"

#include "forms/ApplicationTitle.h"
#include "forms/MainWindow.h"
#include "forms/SecondaryWindows.h"
#include "history/History.h"
#include "platform/PictureResources.h"

#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QTimer>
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
    windows.secondaryWindows = std::make_unique<SecondaryWindows>();
    windows.mainWindow->SetSecondaryWindows(windows.secondaryWindows.get());
    return windows;
}

QString HistoryFile(const QStringList &arguments)
{
    const QString option = QStringLiteral("--history");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    const QString fromEnvironment = qEnvironmentVariable("TARVIK_HISTORY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tarvik/history.sqlite3");
}

void OpenHistory(ApplicationWindows &windows, const QString &file)
{
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    windows.history = std::make_unique<History>();
    windows.history->Open(file.toStdString(), now);
    windows.history->StartRun(now);
    windows.mainWindow->SetHistory(windows.history.get());
}

int RunApplication(ApplicationWindows &windows, const QString &historyFile)
{
    windows.mainWindow->show();
    // After the first showing: the history costs the start-up nothing.
    QTimer::singleShot(0, windows.mainWindow.get(), [&windows, historyFile] { OpenHistory(windows, historyFile); });
    return QApplication::exec();
}

} // namespace tarvik
