/*
 * Starts a private dbus-daemon and, on request, Orca as child processes, then learns about the
 * desktop from what other processes write: speech from Orca's log file, accessible trees from the
 * JSON a Python script prints. The folder m_home and the address in m_busAddress tie the parts
 * together, since Environment() builds the surroundings of the bus, Orca and the tree script from
 * them. Order matters in the constructor: the bus must have printed its address before anything
 * can be pointed at it. A failed start throws, while an unreadable tree is reported through an
 * error string.
 */
#include "ScreenReaderSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace tarvik::e2e {

namespace {

// A fixed path, because the Debian package installs pyatspi for the system's interpreter; PATH
// might lead to another one that lacks it.
const QString Python = QStringLiteral("/usr/bin/python3");
// Missing() only looks whether this exists; the constructor runs Orca through Python with the
// test's own script.
const QString OrcaLauncher = QStringLiteral("/usr/bin/orca");
// What the session bus starts the accessibility bus from.
const QString AccessibilityBusService = QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service");

// When the constructor throws, the session's destructor does not run, but the members' destructors
// do: QProcess kills what still runs, and m_home goes after both processes because it is declared
// before them.
[[noreturn]] void Fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// The child ends with the test, even one that crashed.
void EndWithParent(QProcess &process, int signal)
{
    // Taken before the fork, so that the child can compare it with the parent it finds.
    const pid_t parent = getpid();
    // Runs in the child between fork and exec, so it must be set before start().
    process.setChildProcessModifier([parent, signal] {
        prctl(PR_SET_PDEATHSIG, signal);
        // The parent may have died before prctl took effect, and then no signal would ever come. A
        // changed parent id shows that, and the child leaves by itself.
        if (getppid() != parent)
            _exit(1);
    });
}

// Meant for failure messages, so an unreadable file gives a note instead of an error. With 40
// pieces and 30 lines it starts at piece 10; with fewer than 30, qMax keeps the start at 0. A
// final newline makes one empty piece, which counts.
QString Tail(const QString &path, int lines = 30)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no %1)").arg(path);
    const QStringList all = QString::fromUtf8(file.readAll()).split(u'\n');
    return all.mid(qMax(0, int(all.size()) - lines)).join(u'\n');
}

// A missing value or one that is no array gives an empty list; an item that is no string becomes
// an empty string.
QStringList Strings(const QJsonValue &value)
{
    QStringList strings;
    for (const QJsonValue &item : value.toArray())
        strings.append(item.toString());
    return strings;
}

} // namespace

// Builds the subtree recursively. Missing keys do not fail: they leave empty strings and lists.
AccessibleNode AccessibleNode::FromJson(const QJsonObject &object)
{
    AccessibleNode node;
    node.role = object.value(QLatin1String("role")).toString();
    node.name = object.value(QLatin1String("name")).toString();
    node.description = object.value(QLatin1String("description")).toString();
    node.states = Strings(object.value(QLatin1String("states")));
    node.actions = Strings(object.value(QLatin1String("actions")));
    // Testing for the key keeps an object without text (nullopt) apart from one whose text is
    // empty.
    if (object.contains(QLatin1String("text")))
        node.text = object.value(QLatin1String("text")).toString();
    if (object.contains(QLatin1String("table"))) {
        const QJsonObject table = object.value(QLatin1String("table")).toObject();
        node.table = Table{table.value(QLatin1String("rows")).toInt(), table.value(QLatin1String("columns")).toInt(),
                           Strings(table.value(QLatin1String("columnHeaders"))),
                           Strings(table.value(QLatin1String("rowHeaders")))};
    }
    for (const QJsonValue &child : object.value(QLatin1String("children")).toArray())
        node.children.push_back(FromJson(child.toObject()));
    return node;
}

// A root with children A and B, where A has a child A1, gives root, A, A1, B. The pointers lead
// into this tree, so it must outlive them and its children must stay unchanged.
std::vector<const AccessibleNode *> AccessibleNode::All() const
{
    std::vector<const AccessibleNode *> all{this};
    for (const AccessibleNode &child : children) {
        const std::vector<const AccessibleNode *> below = child.All();
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

// The result points into this tree and is valid no longer than it.
const AccessibleNode *AccessibleNode::Find(const std::function<bool(const AccessibleNode &)> &match) const
{
    for (const AccessibleNode *node : All())
        if (match(*node))
            return node;
    return nullptr;
}

std::string AccessibleNode::Describe() const
{
    // Both values go in with one arg() call, so a "%2" inside the role is not taken for a
    // placeholder.
    return QStringLiteral("%1 '%2'").arg(role, name).toStdString();
}

// Checks in a fixed order and names the first thing lacking, so more may be missing than it says.
QString ScreenReaderSession::Missing(Reader reader)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("no dbus-daemon (Debian package dbus-daemon)");
    if (!QFileInfo::exists(AccessibilityBusService))
        return QStringLiteral("no accessibility bus (Debian package at-spi2-core)");
    QProcess python;
    python.start(Python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    // Importing the module is the test: Python exits with an error if it cannot. The wait also
    // fails when the interpreter itself does not start.
    if (!python.waitForFinished(30'000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QStringLiteral("no pyatspi for %1 (Debian package python3-pyatspi)").arg(Python);
    if (reader == Reader::Orca && !QFileInfo(OrcaLauncher).isExecutable())
        return QStringLiteral("no Orca (Debian package orca)");
    return {};
}

ScreenReaderSession::ScreenReaderSession(Reader reader)
    : m_reader(reader)
{
    // Leaves both processes unstarted and the address empty without telling the caller, who has to
    // ask Missing() first.
    if (!Missing(reader).isEmpty())
        return;
    if (qEnvironmentVariableIsSet("TARVIK_KEEP_SCREEN_READER_LOGS")) {
        m_home.setAutoRemove(false);
        qInfo("screen reader session in %s", qPrintable(m_home.path()));
    }
    if (!m_home.isValid())
        Fail(QStringLiteral("no temporary folder"));
    // Environment() only names this folder as XDG_RUNTIME_DIR; it has to be made here, and open to
    // its owner alone, as that variable's specification demands.
    const QString runtime = m_home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The services the bus starts (the accessibility bus, its registry)
    // take their folders from its environment.
    m_bus.setProcessEnvironment(Environment());
    EndWithParent(m_bus, SIGTERM);
    m_bus.setStandardErrorFile(m_home.filePath(QStringLiteral("bus.err")));
    // With --nofork the daemon stays our direct child, so its state, terminate() and the
    // parent-death signal apply to it. The address comes on standard output.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(20'000))
        Fail(QStringLiteral("dbus-daemon does not start: %1").arg(m_bus.errorString()));
    // The address may arrive in pieces, so wait for a whole line. The loop also ends when the
    // daemon exits or is silent for 20 seconds; the line is then empty or cut short.
    while (!m_bus.canReadLine() && m_bus.waitForReadyRead(20'000)) {
    }
    m_busAddress = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
    if (m_busAddress.isEmpty())
        Fail(QStringLiteral("dbus-daemon gives no address: %1").arg(Tail(m_home.filePath(QStringLiteral("bus.err")))));

    if (reader != Reader::Orca)
        return;
    // Environment() is asked again because it now includes the new bus's address, which it lacked
    // for the bus itself.
    m_orca.setProcessEnvironment(Environment());
    EndWithParent(m_orca, SIGKILL);
    m_orca.setStandardOutputFile(m_home.filePath(QStringLiteral("orca.out")));
    // Append, so that opening the same file a second time does not empty it.
    m_orca.setStandardErrorFile(m_home.filePath(QStringLiteral("orca.out")), QIODevice::Append);
    m_orca.start(Python, {QStringLiteral(TARVIK_ORCA_FOR_TESTS), m_home.filePath(QStringLiteral("orca.log"))});
    if (!m_orca.waitForStarted(20'000))
        Fail(QStringLiteral("Orca does not start: %1").arg(m_orca.errorString()));
    // Orca's last word on starting.
    if (!WaitForSpeech([](const QString &said) { return said == QStringLiteral("Screen reader on."); }, 0, 90s))
        Fail(QStringLiteral("Orca does not come up. It wrote:\n%1\nIts log ends:\n%2")
                 .arg(Tail(m_home.filePath(QStringLiteral("orca.out"))),
                      Tail(m_home.filePath(QStringLiteral("orca.log")))));
}

// Orca goes before the bus it is a client of. Waiting for both means they have ended before
// m_home, destroyed after this body, removes their folder.
ScreenReaderSession::~ScreenReaderSession()
{
    // Orca may hang on a polite end; nothing of it needs keeping.
    if (m_orca.state() != QProcess::NotRunning) {
        m_orca.kill();
        m_orca.waitForFinished(20'000);
    }
    // The services it started end with the bus.
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        if (!m_bus.waitForFinished(20'000)) {
            m_bus.kill();
            m_bus.waitForFinished(20'000);
        }
    }
}

// Starts from the test's own environment, so that PATH and DISPLAY stay, and then replaces what
// would lead to the user's session.
QProcessEnvironment ScreenReaderSession::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing of the user's: no settings kept, no bus of theirs, no voice
    // on their speakers (Orca logs what it would say all the same).
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.remove(QStringLiteral("SPEECHD_ADDRESS"));
    environment.insert(QStringLiteral("SPEECHD_CMD"), QStringLiteral("/bin/false"));
    // Before the bus has given its address, the variable is removed rather than left pointing at
    // the user's bus.
    if (m_busAddress.isEmpty())
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    return environment;
}

EnvironmentChanges ScreenReaderSession::ProgramEnvironment() const
{
    EnvironmentChanges changes = {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress},
                                  {QStringLiteral("AT_SPI_BUS_ADDRESS"), std::nullopt}};
    if (m_reader == Reader::None)
        changes.append({QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")});
    return changes;
}

// Reads the whole log anew on each call, so an index stays good while the log only grows. The
// pattern is greedy: an apostrophe inside the text, as in 'Don't save button.'{, does not end it.
// A last line still being written does not match before its bracket is there, and a later call
// finds it.
QStringList ScreenReaderSession::Spoken() const
{
    // "12:00:00.000000 - SPEECH OUTPUT: 'Group 1 push button.'{voice...}"
    static const QRegularExpression line(QStringLiteral("SPEECH OUTPUT: '(.*)'\\s*[\\[{]"));
    QFile log(m_home.filePath(QStringLiteral("orca.log")));
    QStringList spoken;
    if (!log.open(QIODevice::ReadOnly))
        return spoken;
    while (!log.atEnd()) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(log.readLine()));
        if (match.hasMatch())
            spoken.append(match.captured(1));
    }
    return spoken;
}

// The index counts from the start of Spoken(), not from `after`. With after = 3, entries 0 to 2
// are skipped; if 5 matches, pass 6 to wait for something later.
std::optional<qsizetype> ScreenReaderSession::WaitForSpeech(const std::function<bool(const QString &)> &match,
                                                            qsizetype after, std::chrono::milliseconds limit) const
{
    std::optional<qsizetype> found;
    WaitUntil(
        [&] {
            const QStringList spoken = Spoken();
            for (qsizetype index = after; index < spoken.size(); ++index) {
                if (match(spoken.at(index))) {
                    found = index;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

// Each call runs the script afresh, so the tree is a snapshot. error must not be null; it is
// written only on failure.
std::optional<AccessibleNode> ScreenReaderSession::Tree(const QString &application, QString *error) const
{
    QProcess dump;
    dump.setProcessEnvironment(Environment());
    dump.start(Python, {QStringLiteral(TARVIK_ATSPI_TREE), application});
    if (!dump.waitForFinished(60'000)) {
        dump.kill();
        // Reaps the killed script, so that no child process is left behind.
        dump.waitForFinished();
        *error = QStringLiteral("atspi_tree.py did not finish");
        return std::nullopt;
    }
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        *error = QString::fromLocal8Bit(dump.readAllStandardError());
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(dump.readAllStandardOutput(), &parse);
    if (!document.isObject()) {
        *error = QStringLiteral("atspi_tree.py printed no tree: %1").arg(parse.errorString());
        return std::nullopt;
    }
    return AccessibleNode::FromJson(document.object());
}

} // namespace tarvik::e2e
