#include "support/ToolRun.h"

#include <QProcess>

namespace tarvik::test {

QString ToolRun::Describe(const QString &program, const QStringList &arguments) const
{
    const QString command = (QStringList{program} + arguments).join(u' ');
    if (!failure.isEmpty())
        return command + QStringLiteral(": ") + failure;
    return command + QStringLiteral(": exit status %1\n%2%3").arg(exitCode).arg(output, errors);
}

ToolRun RunTool(const QString &program, const QStringList &arguments, std::chrono::milliseconds limit)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted()) {
        run.failure = QStringLiteral("cannot start: %1").arg(process.errorString());
        return run;
    }
    if (!process.waitForFinished(static_cast<int>(limit.count()))) {
        process.kill();
        process.waitForFinished();
        run.failure = QStringLiteral("did not finish");
    } else if (process.exitStatus() != QProcess::NormalExit) {
        run.failure = QStringLiteral("crashed");
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace tarvik::test
