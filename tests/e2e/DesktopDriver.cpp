#include "DesktopDriver.h"

#include "support/ToolRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace tarvik::e2e {

namespace {

[[noreturn]] void Fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// Runs xdotool and returns what it printed. Without allowNothingFound, any
// exit status but 0 is a failure; with it, status 1 (a search that found
// nothing) gives an empty answer.
QString Xdotool(const QStringList &arguments, bool allowNothingFound = false)
{
    const QString program = QStringLiteral("xdotool");
    const test::ToolRun run = test::RunTool(program, arguments, 20s);
    if (run.Succeeded())
        return run.output;
    if (allowNothingFound && run.failure.isEmpty() && run.exitCode == 1)
        return {};
    Fail(run.Describe(program, arguments));
}

// The tests' own connection to the X server, through their application.
xcb_connection_t *Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr)
        Fail(QStringLiteral("the tests' application is not on X"));
    return x11->connection();
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

xcb_window_t WindowOf(const QString &id)
{
    bool ok = false;
    const uint window = id.toUInt(&ok);
    if (!ok)
        Fail(QStringLiteral("not a window id: %1").arg(id));
    return xcb_window_t(window);
}

xcb_atom_t Atom(const char *name)
{
    xcb_connection_t *connection = Connection();
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    if (!reply)
        Fail(QStringLiteral("no atom %1").arg(QString::fromLatin1(name)));
    return reply->atom;
}

// The 32-bit values of a window's property, none if it has no such property.
std::vector<uint32_t> Property(xcb_window_t window, const char *name, xcb_atom_t type)
{
    xcb_connection_t *connection = Connection();
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, Atom(name), type, 0, 64), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The window's own area on the screen. (xdotool's getwindowgeometry adds the
// frame's offset a second time under a window manager.)
QRect WindowGeometry(const QString &id)
{
    xcb_connection_t *connection = Connection();
    const xcb_window_t window = WindowOf(id);
    const auto geometry = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        Fail(QStringLiteral("window %1 is gone").arg(id));
    const auto onRoot = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!onRoot)
        Fail(QStringLiteral("window %1 is gone").arg(id));
    return QRect(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
}

// The frame the window manager says it put around the window.
QMargins FrameExtents(const QString &id)
{
    // Left, right, top, bottom.
    const std::vector<uint32_t> extents = Property(WindowOf(id), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return {};
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

xcb_window_t RootWindow()
{
    const xcb_setup_t *setup = xcb_get_setup(Connection());
    return xcb_setup_roots_iterator(setup).data->root;
}

} // namespace

XServer::XServer()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        Fail(QStringLiteral("pipe: %1").arg(errno));
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid < 0)
        Fail(QStringLiteral("fork: %1").arg(errno));
    if (m_pid == 0) {
        // Ends with whoever started it, even one that crashed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(pipeEnds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string displayFd = std::to_string(pipeEnds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
               "tcp", "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);

    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd reading{pipeEnds[0], POLLIN, 0};
    const QDeadlineTimer deadline(20s);
    while (number.find('\n') == std::string::npos && !deadline.hasExpired()) {
        if (poll(&reading, 1, static_cast<int>(deadline.remainingTime())) <= 0)
            break;
        char chunk[16];
        const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        number.append(chunk, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        Fail(QStringLiteral("Xvfb did not start (is it installed?)"));
    }
    m_display = QLatin1Char(':') + QString::fromStdString(number).trimmed();
    qputenv("DISPLAY", m_display.toLocal8Bit());
}

XServer::~XServer()
{
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

DesktopSession::DesktopSession()
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", m_runtimeDir.path().toLocal8Bit());
}

bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    return QTest::qWaitFor(condition, static_cast<int>(limit.count()));
}

QList<XWindow> VisibleWindows(const QString &className)
{
    QList<XWindow> windows;
    const QStringList ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--class"), QLatin1Char('^') + className + QLatin1Char('$')},
                                    true)
                                .split(u'\n', Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        // A window may go between the search and these questions.
        try {
            XWindow window{id, Xdotool({QStringLiteral("getwindowname"), id}).trimmed(), WindowGeometry(id),
                           FrameExtents(id)};
            windows.append(window);
        } catch (const std::runtime_error &) {
        }
    }
    return windows;
}

QString FocusedWindow()
{
    xcb_connection_t *connection = Connection();
    const auto reply = Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!reply || reply->focus == XCB_WINDOW_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return {};
    return QString::number(reply->focus);
}

QString TransientFor(const XWindow &window)
{
    const std::vector<uint32_t> owner = Property(WindowOf(window.id), "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
    return owner.size() == 1 ? QString::number(owner.front()) : QString();
}

void Focus(const XWindow &window)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id});
}

void TypeKeys(const QStringList &keys)
{
    // A short delay between keys lets the program react to each in turn.
    Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + keys);
}

void TypeHeld(const QString &modifier, const QString &key)
{
    Xdotool({QStringLiteral("keydown"), modifier, QStringLiteral("sleep"), QStringLiteral("0.4"),
             QStringLiteral("key"), key, QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("keyup"),
             modifier});
}

QString KeyCodeOf(quint32 keysym)
{
    xcb_connection_t *connection = Connection();
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int codes = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = Owned(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(codes)), nullptr));
    if (!mapping)
        Fail(QStringLiteral("no keyboard mapping"));
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int index = 0; index < codes * perCode; ++index) {
        if (keysyms[index] == keysym)
            return QString::number(setup->min_keycode + index / perCode);
    }
    Fail(QStringLiteral("no key bears keysym 0x%1").arg(keysym, 0, 16));
}

void PressKeys(const XWindow &window, const QStringList &keys)
{
    Focus(window);
    TypeKeys(keys);
}

namespace {

QPoint MousePosition()
{
    xcb_connection_t *connection = Connection();
    const auto reply =
        Owned(xcb_query_pointer_reply(connection, xcb_query_pointer(connection, RootWindow()), nullptr));
    if (!reply)
        Fail(QStringLiteral("no mouse"));
    return QPoint(reply->root_x, reply->root_y);
}

// xdotool's arguments that move the mouse to to and wait until it is there;
// none if it is there already (xdotool would wait in vain for it to move).
QStringList MoveMouse(QPoint to)
{
    if (MousePosition() == to)
        return {};
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(to.x()), QString::number(to.y())};
}

// Whether another client holds the mouse, as a window manager does from the
// press on a title bar until it has taken the release: our own grab is
// refused then. Ours, if it succeeds, is let go of at once, and the server has
// done so before this returns (a click sent meanwhile would be lost in it).
bool MouseHeld()
{
    xcb_connection_t *connection = Connection();
    const auto reply = Owned(xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, RootWindow(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                         XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    if (!reply)
        Fail(QStringLiteral("no answer to a grab of the mouse"));
    if (reply->status != XCB_GRAB_STATUS_SUCCESS)
        return true;
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return false;
}

} // namespace

void Click(QPoint onScreen)
{
    Xdotool(MoveMouse(onScreen) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
}

void Hover(QPoint onScreen)
{
    // Two moves, the last a small one inside the window: a program sees the
    // pointer move over the point, not only arrive.
    Xdotool(MoveMouse(onScreen - QPoint(3, 0)));
    Xdotool(MoveMouse(onScreen));
}

void Drag(QPoint from, QPoint to)
{
    QStringList arguments = MoveMouse(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    // In steps, as a hand moves: a window manager starts a move only once the
    // mouse has gone a few pixels.
    constexpr int Steps = 6;
    QPoint last = from;
    for (int step = 1; step <= Steps; ++step) {
        const QPoint at = from + (to - from) * step / Steps;
        if (at == last)
            continue;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                  << QStringLiteral("--sync") << QString::number(at.x()) << QString::number(at.y());
        last = at;
    }
    arguments << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup") << QStringLiteral("1");
    Xdotool(arguments);
    // A window manager moving the window keeps the mouse until it has seen
    // the release, however late it gets to it: a click sent before then
    // would be its, not a window's. The window is where it moved it by then.
    if (!WaitUntil([] { return !MouseHeld(); }))
        Fail(QStringLiteral("the mouse is still held after a drag"));
}

WindowManager::WindowManager(const QString &program)
{
    QStringList arguments = {QStringLiteral("--sm-disable")};
    // The system's settings, not the user's.
    const QString openboxSettings = QStringLiteral("/etc/xdg/openbox/rc.xml");
    if (program == QStringLiteral("openbox") && QFile::exists(openboxSettings))
        arguments << QStringLiteral("--config-file") << openboxSettings;
    if (program == QStringLiteral("metacity"))
        arguments << QStringLiteral("--no-composite");
    const pid_t parent = getpid();
    m_process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
    });
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(20'000))
        Fail(QStringLiteral("%1 did not start (is it installed?): %2").arg(program, m_process.errorString()));
    // A window manager announces itself on the root window once it manages
    // the screen.
    const bool managing = WaitUntil([this] {
        return m_process.state() == QProcess::Running
               && !Property(RootWindow(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty();
    });
    if (!managing)
        Fail(QStringLiteral("%1 does not manage the screen").arg(program));
}

WindowManager::~WindowManager()
{
    m_process.terminate();
    if (!m_process.waitForFinished(20'000)) {
        m_process.kill();
        m_process.waitForFinished(20'000);
    }
}

QString UnusedDisplay()
{
    // Xvfb -displayfd takes the lowest free number; none runs this far up.
    for (int number = 900; number < 1000; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    Fail(QStringLiteral("no unused display number"));
}

QStringList ChildProcesses()
{
    QStringList children;
    const QString self = QString::number(getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile statFile(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!statFile.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks and brackets.
        const QString stat = QString::fromLocal8Bit(statFile.readAll());
        const qsizetype nameEnd = stat.lastIndexOf(u')');
        const qsizetype nameStart = stat.indexOf(u'(');
        if (nameStart < 0 || nameEnd < nameStart)
            continue;
        const QStringList rest = stat.mid(nameEnd + 2).split(u' ');
        const QString name = stat.mid(nameStart + 1, nameEnd - nameStart - 1);
        if (rest.size() > 1 && rest.at(1) == self && name != QStringLiteral("Xvfb"))
            children << name;
    }
    return children;
}

QImage GrabScreen(const QRect &area)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        Fail(QStringLiteral("no screen to grab"));
    // Window 0 is the root window: the screen as a person sees it.
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

Program::Program(const QString &path, const QStringList &arguments, const EnvironmentChanges &changes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
    // Settings and the answer history in folders of the run's own, never the
    // user's; a case that needs them kept across runs names its own.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_runtimeDir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_runtimeDir.filePath(QStringLiteral("data")));
    // A sanitized build checks for leaks at exit, with the tests' options
    // (tests/CMakeLists.txt says why each) when the tests were run without.
    if (!environment.contains(QStringLiteral("LSAN_OPTIONS")))
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral(TARVIK_LSAN_OPTIONS));
    for (const auto &[name, value] : changes) {
        if (value)
            environment.insert(name, *value);
        else
            environment.remove(name);
    }
    m_process.setProcessEnvironment(environment);
    const pid_t parent = getpid();
    m_process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
    });
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                     [this] { m_output += m_process.readAllStandardOutput(); });
    QObject::connect(&m_process, &QProcess::readyReadStandardError,
                     [this] { m_errors += m_process.readAllStandardError(); });
    m_process.start(path, arguments);
    if (!m_process.waitForStarted(20'000))
        Fail(QStringLiteral("%1 did not start: %2").arg(path, m_process.errorString()));
}

Program::~Program()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(20'000);
    }
}

bool Program::Running() const
{
    return m_process.state() != QProcess::NotRunning;
}

bool Program::WaitForExit(std::chrono::milliseconds limit)
{
    return WaitUntil([this] { return !Running(); }, limit);
}

QString Program::Diagnostics()
{
    m_errors += m_process.readAllStandardError();
    return QString::fromLocal8Bit(m_errors);
}

QString Program::Output()
{
    m_output += m_process.readAllStandardOutput();
    return QString::fromLocal8Bit(m_output);
}

} // namespace tarvik::e2e
