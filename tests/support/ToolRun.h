#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace tarvik::test {

// How a command-line tool run by a test ended.
struct ToolRun {
    int exitCode = -1;
    QString output; // standard output
    QString errors; // standard error
    // Why it did not run to its end (could not start, hung, crashed); empty
    // when it did, whatever its exit code.
    QString failure;

    bool Succeeded() const { return failure.isEmpty() && exitCode == 0; }
    // "program arguments: what went wrong", for a failure message.
    QString Describe(const QString &program, const QStringList &arguments) const;
};

// Runs program and waits for it, at most limit: a hung tool is killed and
// reported, never waited on for ever.
ToolRun RunTool(const QString &program, const QStringList &arguments,
                std::chrono::milliseconds limit = std::chrono::minutes(10));

} // namespace tarvik::test
