/*
 * Runs one windowless command and turns its outcome into printed text and an exit status.
 * RunCommandLineCommand tests the options in turn: a range conversion, which returns its own
 * status, then the two exports, and the import when none of these is set. The history commands
 * give a HistoryCommandResult, which Finish maps to 0, or to 1 with one line on the error stream
 * worded by FaultLine.
 */
#include "forms/CommandLineCommands.h"

#include "forms/HistoryStatusText.h"
#include "forms/StartUp.h"
#include "session/ConvertRangeCommand.h"
#include "session/HistoryCommands.h"
#include "trainer/Clock.h"

#include <QCoreApplication>
#include <QString>

namespace tarvik {

namespace {

// A count replaces %n in the text and selects the plural form; -1 is Qt's value for a text without
// a number.
QString Tr(const char *text, int count = -1)
{
    return QCoreApplication::translate("tarvik::CommandLine", text, nullptr, count);
}

std::filesystem::path PathOf(const QString &file)
{
    return std::filesystem::path(file.toStdString());
}

CommandOutput OutputTo(const QString &file, std::ostream &out)
{
    // A lone "-" selects the stream and leaves the path empty; other text becomes a path with a
    // null stream. A file really named "-" can still be reached as "./-".
    if (file == QLatin1String("-"))
        return {{}, &out};
    return {PathOf(file), nullptr};
}

QString SystemWords(const std::error_code &error)
{
    // The system's message comes in the locale's encoding, so it is not read as UTF-8 like the
    // other strings here.
    return QString::fromLocal8Bit(error.message().c_str());
}

QString ImportProblemWords(ImportProblem problem)
{
    switch (problem) {
    case ImportProblem::Malformed:
        return Tr("quotes or line ends are not as CSV has them");
    case ImportProblem::MissingColumn:
        return Tr("the header lacks a column the answers need");
    case ImportProblem::FieldCount:
        return Tr("the line has more or fewer fields than the header");
    case ImportProblem::BadValue:
        return Tr("a value does not read as its column's");
    case ImportProblem::NotAnAnswer:
        return Tr("the values are no answer the history keeps");
    // These two say nothing about the file's contents, so they fall to the general sentence below.
    case ImportProblem::None:
    case ImportProblem::NotSaved:
        break;
    }
    return Tr("the history could not take the answers");
}

// One line saying why, the file named.
QString FaultLine(const HistoryCommandResult &result, const QString &file)
{
    switch (result.fault) {
    case HistoryCommandResult::Fault::History:
        return HistoryStatusText::Sentence(result.status);
    case HistoryCommandResult::Fault::Output:
        return Tr("%1 could not be written: %2.").arg(file, SystemWords(result.io));
    case HistoryCommandResult::Fault::Input:
        return Tr("%1 could not be read: %2.").arg(file, SystemWords(result.io));
    case HistoryCommandResult::Fault::Import: {
        QString where = Tr("%1, line %2").arg(file).arg(result.import.line);
        if (!result.import.column.empty())
            where += Tr(", column %1").arg(QString::fromStdString(result.import.column));
        return Tr("%1: %2; nothing was imported.").arg(where, ImportProblemWords(result.import.problem));
    }
    case HistoryCommandResult::Fault::None:
        break;
    }
    return {};
}

int Finish(const HistoryCommandResult &result, const QString &file, std::ostream &err)
{
    if (result)
        return 0;
    // simplified() turns line breaks and runs of blanks into single blanks, so the message stays
    // on one line even if a file name or the system's words contain a break.
    err << "tarvik: " << FaultLine(result, file).simplified().toStdString() << '\n';
    return 1;
}

} // namespace

int RunCommandLineCommand(const CommandLineOptions &options, std::ostream &out, std::ostream &err,
                          const Clock &clock)
{
    // A conversion returns before the history's path is worked out, as it needs no history.
    if (!options.convertRange.isEmpty()) {
        const QString dialect = options.convertTo.isEmpty() ? QStringLiteral("solver") : options.convertTo;
        return ConvertRangeCommand(options.convertRange.toStdString(), dialect.toStdString(), out, err);
    }
    const std::filesystem::path history = PathOf(HistoryFile(options.historyFile));
    if (!options.exportAnswersFile.isEmpty())
        return Finish(ExportAnswers(history, OutputTo(options.exportAnswersFile, out), clock),
                      options.exportAnswersFile, err);
    if (!options.exportKindsFile.isEmpty())
        return Finish(ExportKinds(history, OutputTo(options.exportKindsFile, out), clock),
                      options.exportKindsFile, err);
    // Reached when no other command is set, so the import file is taken as given without a test:
    // this rests on HasCommand() being true.
    const HistoryCommandResult imported = ImportAnswers(history, PathOf(options.importAnswersFile), clock);
    // The counts are printed on success only. With 12 added and 3 duplicates the untranslated line
    // is "12 answer(s) added, 3 already held."
    if (imported)
        out << Tr("%n answer(s) added", int(imported.import.added)).toStdString() << ", "
            << Tr("%n already held", int(imported.import.duplicates)).toStdString() << ".\n";
    return Finish(imported, options.importAnswersFile, err);
}

} // namespace tarvik
