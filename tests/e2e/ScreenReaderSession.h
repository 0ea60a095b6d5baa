#pragma once

#include "DesktopDriver.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// A screen reader's side of the desktop: a private D-Bus session on the
// test's X server, with the accessibility bus (AT-SPI) it starts on demand,
// and, if asked for, Orca on it, whose every word the test can read.
namespace tarvik::e2e {

// One object of a program's accessible tree, as tests/e2e/atspi_tree.py
// prints it.
struct AccessibleNode {
    struct Table {
        int rows = 0;
        int columns = 0;
        QStringList columnHeaders;
        QStringList rowHeaders;
    };

    QString role; // AT-SPI's role name: "push button", "label", "table"
    QString name;
    QString description;
    QStringList states;  // "focusable", "focused", "showing", ...
    QStringList actions; // "Press", "SetFocus", ...
    std::optional<QString> text; // for objects with a text
    std::optional<Table> table;  // for tables
    std::vector<AccessibleNode> children;

    static AccessibleNode FromJson(const QJsonObject &object);

    bool Has(const QString &state) const { return states.contains(state); }
    // This node and every node under it, depth first.
    std::vector<const AccessibleNode *> All() const;
    // The first of All() for which match holds; null if none does.
    const AccessibleNode *Find(const std::function<bool(const AccessibleNode &)> &match) const;
    // "push button 'Group 1'", for failure messages.
    std::string Describe() const;
};

class ScreenReaderSession {
public:
    enum class Reader { None, Orca };

    // Starts the session bus, and Orca with reader Orca; throws, saying
    // what failed, if they are installed but do not start. Nothing starts
    // when they are not installed: see Missing(). With
    // TARVIK_KEEP_SCREEN_READER_LOGS set, its folder (Orca's log in
    // orca.log) stays, and its path is printed.
    explicit ScreenReaderSession(Reader reader);
    ~ScreenReaderSession();
    ScreenReaderSession(const ScreenReaderSession &) = delete;
    ScreenReaderSession &operator=(const ScreenReaderSession &) = delete;

    // Why the session cannot run here (which tool is not installed); empty
    // when it runs.
    static QString Missing(Reader reader);

    // What a program needs to be on the session: its bus, and without a
    // screen reader Qt's accessibility switched on all the same.
    EnvironmentChanges ProgramEnvironment() const;

    // What Orca said so far, one entry for each thing it said, in order.
    QStringList Spoken() const;
    // Waits, bounded, until Orca has said something, after its first
    // `after` sayings, for which match holds; gives its index, or nothing.
    std::optional<qsizetype> WaitForSpeech(const std::function<bool(const QString &)> &match, qsizetype after = 0,
                                           std::chrono::milliseconds limit = 20s) const;

    // The accessible tree of the running program of that name; nothing, and
    // the reason in error, if it cannot be read.
    std::optional<AccessibleNode> Tree(const QString &application, QString *error) const;

private:
    QProcessEnvironment Environment() const;

    Reader m_reader;
    QTemporaryDir m_home;
    QString m_busAddress;
    QProcess m_bus;
    QProcess m_orca;
};

} // namespace tarvik::e2e
