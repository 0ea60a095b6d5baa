#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik {

// What the command line asks of the program. Each option is one row of the
// table in CommandLine.cpp, which puts its value into one member here.
struct CommandLineOptions {
    QString historyFile; // --history FILE; empty when not given
    // The commands that run without a window; at most one is given.
    QString exportAnswersFile; // --export-answers FILE ("-": standard output)
    QString exportKindsFile;   // --export-kinds FILE ("-": standard output)
    QString importAnswersFile; // --import-answers FILE
    QString convertRange;      // --convert-range TEXT
    QString convertTo;         // --to DIALECT, with --convert-range only

    // True when one of the commands is given: no window opens.
    bool HasCommand() const
    {
        return !exportAnswersFile.isEmpty() || !exportKindsFile.isEmpty() || !importAnswersFile.isEmpty() ||
               !convertRange.isEmpty();
    }
};

// The command line, read before any window system is reached: --help,
// --version and any mistake end the program here, without a display.
struct CommandLine {
    CommandLineOptions options;
    // Set when the program ends at once, with the exit status: 0 after
    // --help or --version (their text in `output`), 2 after a mistake (one
    // line in `error`).
    std::optional<int> exitStatus;
    QString output;
    QString error;
};

// Reads the arguments, the program's name first. Qt's own options
// (-platform, -display, -style and the like, with one dash or two) are let
// through for QApplication to take.
CommandLine ReadCommandLine(const QStringList &arguments);

// The arguments as Qt reads them.
QStringList ArgumentList(int argc, const char *const *argv);

// Writes the command line's answer, `output` to standard output and `error`
// to standard error, and gives its exit status.
int AnswerCommandLine(const CommandLine &commandLine);

} // namespace tarvik
