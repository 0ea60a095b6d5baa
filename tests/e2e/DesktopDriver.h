#pragma once

#include <QImage>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Drives a real X server the way a person would: starts programs on it, finds
// their windows, moves the mouse and presses keys with xdotool, and looks at
// the screen. Every wait is a bounded poll.
namespace tarvik::e2e {

using namespace std::chrono_literals;

// A private Xvfb server. It picks a free display number itself and never
// resets, so a program that connects after another has gone is not refused.
// It ends with this object, or with the process that started it.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", also put into the environment as DISPLAY.
    QString Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QString m_display;
};

// Runs condition until it holds or limit has passed, keeping this process's
// event loop turning in between (a test's web server answers meanwhile).
// What a program needs to look at an X server of its own: the server, a
// private runtime folder, and Qt's X platform chosen. Create it before the
// GUI application.
class DesktopSession {
public:
    DesktopSession();

private:
    XServer m_server;
    QTemporaryDir m_runtimeDir;
};

bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit = 30s);

// A top-level window as the X server sees it.
struct XWindow {
    QString id;
    QString title;
    QRect geometry; // the window's own area on the screen, any frame excluded
    QMargins frame; // the window manager's frame around it; none without one

    // The outer rectangle, frame included.
    QRect Outer() const { return geometry.marginsAdded(frame); }
};

// The mapped top-level windows whose class is className.
QList<XWindow> VisibleWindows(const QString &className);

// The window with the keyboard focus (its id), empty if none.
QString FocusedWindow();
// The window that window is a transient of (WM_TRANSIENT_FOR), empty if none.
QString TransientFor(const XWindow &window);

// Gives window the keyboard focus (nobody else does without a window
// manager) and waits until it has it.
void Focus(const XWindow &window);
// Presses and releases the keys, as named by X (Return, KP_1, alt+f) or as
// key codes ("87"), one after the other, wherever the keyboard focus is.
void TypeKeys(const QStringList &keys);
// Types key with modifier (alt, ctrl) held as a person holds it: down a
// moment before the key and up after it. Through a screen reader, which
// every key passes before the program gets it, a chord typed at once can
// lose its key: the menu bar opens its menu and closes it on Alt's late
// release.
void TypeHeld(const QString &modifier, const QString &key);
// The key code of the key that bears keysym on the server's keyboard, as
// TypeKeys takes it. xdotool types a keypad keysym (KP_1) with Num Lock
// pressed around it, which turns Num Lock off if it was on; a key code it
// presses as it is.
QString KeyCodeOf(quint32 keysym);
// Gives window the focus, then types the keys.
void PressKeys(const XWindow &window, const QStringList &keys);
// Moves the mouse to a point of the screen and clicks the left button.
void Click(QPoint onScreen);
// Moves the mouse to a point of the screen and leaves it there, as a person
// does to see a tooltip.
void Hover(QPoint onScreen);
// Presses the left button at from, moves the mouse to to in steps and
// releases it there; returns once nobody holds the mouse any more (a window
// manager moving a window does until it has seen the release).
void Drag(QPoint from, QPoint to);

// A window manager on the session's X server (openbox, metacity), started
// and waited for until it manages the screen, and ended with this object.
class WindowManager {
public:
    explicit WindowManager(const QString &program);
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

private:
    QProcess m_process;
};

// A display name (":N") at which no X server runs.
QString UnusedDisplay();

// The command names of this process's children that are still there, but for
// the X server: a case that ends cleanly leaves none.
QStringList ChildProcesses();

// What the screen shows in area.
QImage GrabScreen(const QRect &area);

// Changes to a program's environment, in order: a variable and its value, or
// no value to remove the variable.
using EnvironmentChanges = QList<std::pair<QString, std::optional<QString>>>;

// A program started on the X server with Qt's X platform and a private
// runtime folder, and ended (killed, if need be) with this object. changes
// apply last.
class Program {
public:
    explicit Program(const QString &path, const QStringList &arguments = {},
                     const EnvironmentChanges &changes = {});
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    bool Running() const;
    // Waits, bounded, for the program to end of itself.
    bool WaitForExit(std::chrono::milliseconds limit = 30s);
    int ExitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return m_process.exitStatus(); }
    // What the program wrote to its standard error so far.
    QString Diagnostics();
    // What the program wrote to its standard output so far.
    QString Output();

private:
    QTemporaryDir m_runtimeDir;
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

} // namespace tarvik::e2e
