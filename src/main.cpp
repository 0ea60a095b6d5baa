#include "forms/ApplicationTitle.h"
#include "forms/CommandLine.h"
#include "forms/CommandLineCommands.h"
#include "forms/StartUp.h"
#include "platform/WindowSystem.h"
#include "trainer/Clock.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char *argv[])
{
    // First: help, the version and a mistake need no display.
    const tarvik::CommandLine commandLine = tarvik::ReadCommandLine(tarvik::ArgumentList(argc, argv));
    if (commandLine.exitStatus)
        return tarvik::AnswerCommandLine(commandLine);
    // The history's exports and import and the range conversion need no
    // display either.
    if (commandLine.options.HasCommand())
        return tarvik::RunCommandLineCommand(commandLine.options, std::cout, std::cerr,
                                             tarvik::SystemClock::Instance());

    // Settled next: with no display to reach, Qt would abort.
    const tarvik::WindowSystem windowSystem = tarvik::ChooseWindowSystem(argc, argv);
    if (windowSystem == tarvik::WindowSystem::None) {
        std::fputs("tarvik: no display to show the windows on: neither an X server (DISPLAY) nor a Wayland "
                   "compositor (WAYLAND_DISPLAY) answers\n",
                   stderr);
        return 1;
    }
    const QByteArray platform = tarvik::QtPlatformName(windowSystem);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    // Only for us: programs we start (the browser) choose their own.
    if (!platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");

    try {
        tarvik::ApplicationWindows forms = tarvik::CreateWindows();
        return tarvik::RunApplication(forms, tarvik::HistoryFile(commandLine.options.historyFile));
    } catch (const std::exception &error) {
        // Only a damaged build gets here: a picture that is missing or broken.
        QMessageBox::critical(nullptr, QString::fromLatin1(tarvik::ApplicationTitle),
                              QStringLiteral("Tarvik cannot start: %1").arg(QString::fromLocal8Bit(error.what())));
        return 1;
    }
}
