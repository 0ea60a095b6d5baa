// The command line, read before the application exists: what it asks, what
// it answers at once, and the one line a mistake gets.
#include "forms/CommandLine.h"
#include "support/ManualOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tarvik {
namespace {

// The list starts with the program's own name, as argv does, so a case gives only what follows it.
// The literals are read as UTF-8.
QStringList Arguments(const std::vector<const char *> &after)
{
    QStringList arguments = {QStringLiteral("tarvik")};
    for (const char *argument : after)
        arguments.append(QString::fromUtf8(argument));
    return arguments;
}

// One row of the table below. When exitStatus holds a value the test does not look at historyFile,
// so those rows carry an empty string there. The name becomes part of the test's name, so gtest
// wants it unique and made of letters, digits and underscores.
struct ReadCase {
    const char *name;
    std::vector<const char *> arguments;
    std::optional<int> exitStatus; // none: the program goes on
    const char *historyFile;       // what --history named, when it goes on
};

class ReadingTheCommandLine : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingTheCommandLine, GoesOnWithTheOptionsOrEndsWithOneLine)
{
    const ReadCase &c = GetParam();
    const CommandLine read = ReadCommandLine(Arguments(c.arguments));

    // Both sides are optionals, so a case that should go on fails if any status comes back, and
    // one that should stop fails if none does.
    EXPECT_EQ(read.exitStatus, c.exitStatus);
    // Nothing here may write to the ordinary output. Help and version do, which is why they have
    // their own suite.
    EXPECT_EQ(read.output.toStdString(), "");
    // Without a status the error must be empty and the options are checked. With one, only the
    // error line is left to check.
    if (!c.exitStatus) {
        EXPECT_EQ(read.error.toStdString(), "");
        EXPECT_EQ(read.options.historyFile.toStdString(), c.historyFile);
        return;
    }
    // Ending in a newline and holding exactly one makes it a single line, even for
    // "SeveralUnknownOptions", where two options are wrong at once.
    EXPECT_TRUE(read.error.startsWith(QStringLiteral("tarvik: ")) && read.error.endsWith(u'\n') &&
                read.error.count(u'\n') == 1)
        << "not one line: " << read.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingTheCommandLine,
    ::testing::Values(
        ReadCase{"Nothing", {}, std::nullopt, ""},
        ReadCase{"History", {"--history", "/tmp/a.sqlite3"}, std::nullopt, "/tmp/a.sqlite3"},
        ReadCase{"HistoryWithEquals", {"--history=/tmp/b.sqlite3"}, std::nullopt, "/tmp/b.sqlite3"},
        ReadCase{"HistoryWithOneDash", {"-history", "/tmp/c.sqlite3"}, std::nullopt, "/tmp/c.sqlite3"},
        ReadCase{"HistoryNamedTwiceTheLastWins", {"--history", "/tmp/d", "--history", "/tmp/e"}, std::nullopt,
                 "/tmp/e"},
        // Left for QApplication, each with its value, around ours.
        ReadCase{"QtOptions",
                 {"-platform", "offscreen", "-style=fusion", "--display", ":3", "-qwindowgeometry", "700x435+0+0",
                  "-reverse", "--history", "/tmp/f", "-session", "id"},
                 std::nullopt, "/tmp/f"},
        ReadCase{"UnknownOption", {"--bogus"}, 2, ""},
        ReadCase{"UnknownOptionWithOneDash", {"-x"}, 2, ""},
        ReadCase{"SeveralUnknownOptions", {"--bogus", "-y", "--history", "/tmp/g"}, 2, ""},
        ReadCase{"HistoryWithoutItsFile", {"--history"}, 2, ""},
        ReadCase{"HistoryWithAnEmptyName", {"--history="}, 2, ""},
        ReadCase{"StrayArgument", {"answers.csv"}, 2, ""},
        ReadCase{"QtOptionWithoutItsValue", {"-platform"}, 2, ""},
        // A mistake is reported even beside a request for help.
        ReadCase{"HelpAndAMistake", {"--help", "--bogus"}, 2, ""},
        ReadCase{"ACommandWithTheHistory", {"--history", "/tmp/h", "--export-kinds", "-"}, std::nullopt, "/tmp/h"},
        ReadCase{"TwoCommands", {"--export-answers", "a.csv", "--import-answers", "b.csv"}, 2, ""},
        ReadCase{"ToWithoutARange", {"--to", "solver"}, 2, ""},
        ReadCase{"ACommandWithoutItsFile", {"--import-answers"}, 2, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// This shares the suite name with the TEST_P above without clashing, because the parameterised
// tests run under the "Cases/" prefix.
TEST(ReadingTheCommandLine, EachCommandTakesItsValueAndNeedsNoWindow)
{
    const struct {
        const char *option;
        // A pointer to member lets one loop read a different field for each option.
        QString CommandLineOptions::*value;
    } cases[] = {
        {"--export-answers", &CommandLineOptions::exportAnswersFile},
        {"--export-kinds", &CommandLineOptions::exportKindsFile},
        {"--import-answers", &CommandLineOptions::importAnswersFile},
        {"--convert-range", &CommandLineOptions::convertRange},
    };
    for (const auto &c : cases) {
        // Each option gets the same value, a range, even where a file name is due: this checks
        // that the value arrives in the right field, not what it means.
        const CommandLine read = ReadCommandLine(Arguments({c.option, "AKs+"}));
        EXPECT_FALSE(read.exitStatus) << c.option << ": " << read.error.toStdString();
        EXPECT_EQ((read.options.*c.value).toStdString(), "AKs+") << c.option;
        EXPECT_TRUE(read.options.HasCommand()) << c.option;
    }
    // --history is a setting and not a command: HasCommand() must stay false with it alone.
    EXPECT_FALSE(ReadCommandLine(Arguments({"--history", "/tmp/h"})).options.HasCommand());
}

TEST(ReadingTheCommandLine, AnUnknownOptionIsNamed)
{
    const CommandLine read = ReadCommandLine(Arguments({"--answers-please"}));
    // The quote stands right before the first letter, so the message must give the name without
    // its two dashes.
    EXPECT_TRUE(read.error.contains(QStringLiteral("'answers-please'"))) << read.error.toStdString();
}

// An argument list that is answered at once. startsWith is only the beginning of the expected
// output, so the rest of the help text can change without touching the cases.
struct AnswerCase {
    const char *name;
    std::vector<const char *> arguments;
    const char *startsWith;
};

class AnsweringAtOnce : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnsweringAtOnce, HelpAndVersionEndTheProgramWithTheirText)
{
    const AnswerCase &c = GetParam();
    const CommandLine read = ReadCommandLine(Arguments(c.arguments));
    // Status 0 tells an answered request from a mistake, which ends with 2 in the cases above.
    EXPECT_EQ(read.exitStatus, 0);
    EXPECT_EQ(read.error.toStdString(), "");
    EXPECT_TRUE(read.output.startsWith(QString::fromUtf8(c.startsWith))) << read.output.toStdString();
    EXPECT_TRUE(read.output.endsWith(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsweringAtOnce,
    ::testing::Values(AnswerCase{"Help", {"--help"}, "Usage: tarvik [options]\n"},
                      AnswerCase{"HelpShort", {"-h"}, "Usage: tarvik [options]\n"},
                      AnswerCase{"HelpBesideOtherOptions", {"-platform", "xcb", "--history", "/tmp/h", "--help"},
                                 "Usage: tarvik [options]\n"},
                      AnswerCase{"Version", {"--version"}, "tarvik " TARVIK_VERSION "\n"},
                      AnswerCase{"VersionShort", {"-v"}, "tarvik " TARVIK_VERSION "\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// A QSet has no dependable order. Sorting and joining makes equal sets give equal strings, and a
// failed comparison then prints both lists in full.
std::string Sorted(const QSet<QString> &names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(u' ').toStdString();
}

TEST(AnsweringAtOnce, HelpListsTheOptionsTheManualPageDocumentsAndNoOther)
{
    const QSet<QString> manual = test::ManualOptions(QStringLiteral(TARVIK_MANUAL_SOURCE));
    // An assertion, because an empty set from the manual would make the comparison below
    // meaningless.
    ASSERT_FALSE(manual.isEmpty()) << "no options read from " TARVIK_MANUAL_SOURCE;
    const QString help = ReadCommandLine(Arguments({"--help"})).output;
    const QSet<QString> listed = test::HelpOptions(help);
    EXPECT_TRUE(listed.contains(QStringLiteral("--history"))) << help.toStdString();
    // Comparing the whole sets catches both an option that the manual lacks and one that --help
    // lacks.
    EXPECT_EQ(Sorted(listed), Sorted(manual)) << "--help and packaging/tarvik.1.scd differ";
    // Qt's options are the manual's to mention, not --help's.
    EXPECT_FALSE(listed.contains(QStringLiteral("--platform")));
}

} // namespace
} // namespace tarvik
