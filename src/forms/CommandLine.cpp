/*
 * Turns the program's arguments into a CommandLine: either options to start with, or a text and an
 * exit status to finish with. ArgumentList makes the list that ReadCommandLine parses, and
 * AnswerCommandLine writes the outcome to the standard streams. ReadCommandLine itself neither
 * prints nor exits; each way out of it is a returned value. Two tables drive the parser: kOptions,
 * whose values are stored in CommandLineOptions, and kQtOptions, which are accepted but not
 * stored.
 */
#include "forms/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace tarvik {

namespace {

constexpr char kProgram[] = "tarvik";
// TARVIK_VERSION has to expand to a string literal, since it initialises a char array.
constexpr char kVersion[] = TARVIK_VERSION;

// The program's own options with a value, in the order --help lists them.
// A new one is a row here and a member of CommandLineOptions, and an entry
// in the manual page (packaging/tarvik.1.scd).
struct OptionRow {
    const char *name;
    const char *valueName;
    const char *description;
    // The member that receives the value. ReadCommandLine fills it through this pointer, so a new
    // row needs no code of its own there.
    QString CommandLineOptions::*value;
};

// QT_TRANSLATE_NOOP only marks the texts for extraction and leaves them as plain literals; Tr
// looks them up when the parser is built.
const OptionRow kOptions[] = {
    {"history", QT_TRANSLATE_NOOP("tarvik::CommandLine", "FILE"),
     QT_TRANSLATE_NOOP("tarvik::CommandLine",
                       "Keep the answer history in FILE, instead of $TARVIK_HISTORY or "
                       "~/.local/share/tarvik/history.sqlite3."),
     &CommandLineOptions::historyFile},
    {"export-answers", QT_TRANSLATE_NOOP("tarvik::CommandLine", "FILE"),
     QT_TRANSLATE_NOOP("tarvik::CommandLine",
                       "Write every answer of the history to FILE as CSV (- for standard output), "
                       "and exit without a window."),
     &CommandLineOptions::exportAnswersFile},
    {"export-kinds", QT_TRANSLATE_NOOP("tarvik::CommandLine", "FILE"),
     QT_TRANSLATE_NOOP("tarvik::CommandLine",
                       "Write one CSV row per chart and hand kind to FILE (- for standard output): "
                       "answers, right, median time, stability, difficulty, recall now and due date; "
                       "exit without a window."),
     &CommandLineOptions::exportKindsFile},
    {"import-answers", QT_TRANSLATE_NOOP("tarvik::CommandLine", "FILE"),
     QT_TRANSLATE_NOOP("tarvik::CommandLine",
                       "Add the answers of FILE, a CSV export of another Tarvik, that the history does "
                       "not hold yet; a faulty line adds nothing. Exits without a window."),
     &CommandLineOptions::importAnswersFile},
    {"convert-range", QT_TRANSLATE_NOOP("tarvik::CommandLine", "TEXT"),
     QT_TRANSLATE_NOOP("tarvik::CommandLine",
                       "Print the range TEXT, in any notation, in the notation --to names, and exit "
                       "without a window."),
     &CommandLineOptions::convertRange},
    {"to", QT_TRANSLATE_NOOP("tarvik::CommandLine", "DIALECT"),
     QT_TRANSLATE_NOOP("tarvik::CommandLine",
                       "With --convert-range: solver (the default), equilab, flopzilla, plain or combos."),
     &CommandLineOptions::convertTo},
};

// Qt's own options, which QGuiApplication and QApplication take out of the
// arguments later: let through here, and left out of --help (the manual page
// names them).
struct QtOption {
    const char *name;
    bool takesValue;
};

constexpr QtOption kQtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},  {"style", true},
    {"stylesheet", true}, {"session", true},            {"qmljsdebugger", true}, {"reverse", false},
    {"widgetcount", false}, {"testability", false},
    // Qt's X platform's.
    {"display", true}, {"geometry", true}, {"title", true}, {"icon", true}, {"name", true},
    {"visual", true}, {"nograb", false}, {"dograb", false},
};

// The context must match the one in kOptions' QT_TRANSLATE_NOOP, or the lookup misses and the
// English text is shown.
QString Tr(const char *text)
{
    return QCoreApplication::translate("tarvik::CommandLine", text);
}

// Status 2 with a text for standard error. The three strings go to one arg() call, so a "%3"
// inside the player's own argument is not taken for a placeholder.
CommandLine Mistake(const QString &what)
{
    CommandLine answer;
    answer.exitStatus = 2;
    // One line, whatever Qt's message holds.
    answer.error = QStringLiteral("%1: %2 %3\n")
                       .arg(QLatin1String(kProgram), what.simplified(), Tr("See 'tarvik --help'."));
    return answer;
}

CommandLine Finished(const QString &output)
{
    CommandLine answer;
    answer.exitStatus = 0;
    answer.output = output;
    return answer;
}

} // namespace

CommandLine ReadCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // As Qt's own options are written: "-platform xcb", "-style=fusion".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        Tr("Tarvik: a trainer for the hand groups of Texas Hold'em starting hands.\n"
           "Qt's own options (-platform, -display, -style and others) are taken too; see tarvik(1)."));
    for (const OptionRow &row : kOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(row.name), Tr(row.description), Tr(row.valueName)));
    // Held as objects because isSet is asked about them below. With single-dash words read as long
    // options, "-help" works like "--help", but "-hv" is one unknown name, not -h and -v.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Tr("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     Tr("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        // A value name is what makes Qt expect a value. Without it the "fusion" of "-style fusion"
        // would be left over as a positional argument and refused below.
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // parse(), unlike process(), reports an error by returning false instead of printing and
    // ending the program.
    if (!parser.parse(arguments))
        return Mistake(parser.errorText());
    // Checked ahead of help and version, so "tarvik --help extra" is a mistake.
    if (!parser.positionalArguments().isEmpty())
        return Mistake(Tr("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        // Qt's usage line names the program by its path, or not at all
        // before the application object exists.
        const QString text = parser.helpText();
        // Keeps Qt's text from its first line break on, so only the usage line is replaced.
        return Finished(Tr("Usage: %1 [options]").arg(QLatin1String(kProgram)) + text.mid(text.indexOf(u'\n')));
    }
    if (parser.isSet(version))
        return Finished(QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram), QLatin1String(kVersion)));

    CommandLine answer;
    for (const OptionRow &row : kOptions) {
        const QString name = QString::fromLatin1(row.name);
        if (!parser.isSet(name))
            continue;
        const QString value = parser.value(name);
        // An empty member means "not given" in the checks below, so "--convert-range=" has to be
        // refused here. Of a repeated option, value() gives the last.
        if (value.isEmpty())
            return Mistake(Tr("Empty value for '--%1'.").arg(name));
        answer.options.*row.value = value;
    }
    const CommandLineOptions &options = answer.options;
    // Counts the options that do a job and exit: an answers export together with a kinds export
    // makes 2 and is refused. --history is not counted, so it can go with any of them.
    const int commands = int(!options.exportAnswersFile.isEmpty()) + int(!options.exportKindsFile.isEmpty()) +
                         int(!options.importAnswersFile.isEmpty()) + int(!options.convertRange.isEmpty());
    if (commands > 1)
        return Mistake(Tr("Give one of --export-answers, --export-kinds, --import-answers and --convert-range "
                          "at a time."));
    // Only the pairing is checked; the dialect's name is passed on as written.
    if (!options.convertTo.isEmpty() && options.convertRange.isEmpty())
        return Mistake(Tr("'--to' goes with '--convert-range'."));
    return answer;
}

// Keeps argv[0], because the parser skips the list's first entry as the program's name.
QStringList ArgumentList(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// An empty text writes nothing, so both streams can be served unconditionally. Without an exit
// status the result is 0.
int AnswerCommandLine(const CommandLine &commandLine)
{
    std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.error.toLocal8Bit().constData(), stderr);
    return commandLine.exitStatus.value_or(0);
}

} // namespace tarvik
