/*
 * Checks the wording that HistoryStatusText::Sentence gives for a HistoryStatus. A table pairs
 * statuses with the full sentences expected, and one loop at the end compares them. Two small
 * helpers build the statuses: one sets the state and the path, the other applies a further change,
 * such as a problem, a failed operation or a system reason. The state picks the frame of the
 * sentence, while the other fields fill its brackets or choose its ending, so several rows differ
 * in just one field.
 */
#include "forms/HistoryStatusText.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

// Every state the history reports, in the words the statistics window shows.
TEST(HistoryStatusText, SaysInOneSentenceWhatHappenedAndWhereTheFileIs)
{
    // The path is plain text for the sentences; the test creates no file there.
    const std::string file = "/home/p/.local/share/tarvik/history.sqlite3";
    // The name that a damaged file was moved to is handed over in movedAsideTo, and the sentence
    // has to repeat it in full, suffix included.
    const std::string aside = file + ".corrupt-20261216-101500";
    // Fields other than state and path keep their defaults, so a row built with this alone shows
    // what the state says by itself.
    const auto at = [&file](HistoryState state) {
        HistoryStatus status;
        status.state = state;
        status.path = file;
        return status;
    };
    // The status comes in by value, so the change works on a copy and rows cannot affect one
    // another. The change is an auto parameter because each lambda has a type of its own.
    const auto with = [](HistoryStatus status, auto change) {
        change(status);
        return status;
    };
    // The name appears only in the failure message. The sentence is a std::string rather than a
    // literal because most rows join the path into it.
    const struct {
        const char *name;
        HistoryStatus status;
        std::string sentence;
    } cases[] = {
        {"nothing open", HistoryStatus{}, "No history file is open."},
        {"no file named",
         with(HistoryStatus{}, [](HistoryStatus &s) { s.problem = FileProblem::NoFileNamed; }),
         "Tarvik has no history file, so this run's answers are kept only until Tarvik closes."},
        {"saved", at(HistoryState::Ok), "Answers are saved in " + file + "."},
        {"moved aside",
         with(at(HistoryState::CorruptMovedAside), [&](HistoryStatus &s) { s.movedAsideTo = aside; }),
         "The history file " + file + " was damaged, so Tarvik moved it to " + aside +
             " and started a new history."},
        {"newer", at(HistoryState::ReadOnlyNewer),
         "The history file " + file +
             " comes from a newer version of Tarvik, so it is only read and new answers are not"
             " saved."},
        {"the file refuses writes",
         with(at(HistoryState::CannotWrite),
              [](HistoryStatus &s) {
                  // With this problem the system's reason stands alone in the brackets. The folder
                  // row below puts "its folder: " in front of it.
                  s.problem = FileProblem::FileRefusesWrites;
                  s.systemReason = "Read-only file system";
              }),
         "Tarvik cannot write to the history file " + file +
             " (Read-only file system), so it is only read and new answers are not saved."},
        {"its folder refuses writes",
         with(at(HistoryState::CannotWrite),
              [](HistoryStatus &s) {
                  // Paired with CannotWrite, a folder problem still leaves the history readable,
                  // so the sentence ends with "it is only read and new answers are not saved".
                  s.problem = FileProblem::FolderRefusesWrites;
                  s.systemReason = "Permission denied";
              }),
         "Tarvik cannot write to the history file " + file +
             " (its folder: Permission denied), so it is only read and new answers are not saved."},
        {"a write refused on the way",
         with(at(HistoryState::CannotWrite),
              [](HistoryStatus &s) {
                  // Here a failed operation is set instead of a problem. The state is the same as
                  // in the two rows above, but the ending now speaks of the last answer alone.
                  s.failed = HistoryOperation::SavingAnswer;
                  s.systemReason = "attempt to write a readonly database";
              }),
         "Tarvik cannot write to the history file " + file +
             " (attempt to write a readonly database), so the last answer was not saved."},
        {"a folder",
         with(at(HistoryState::Unavailable),
              [](HistoryStatus &s) { s.problem = FileProblem::IsAFolder; }),
         "Tarvik cannot use the history file " + file +
             " (it is a folder), so this run's answers are kept only until Tarvik closes."},
        {"a device",
         with(at(HistoryState::Unavailable),
              [](HistoryStatus &s) { s.problem = FileProblem::NotARegularFile; }),
         "Tarvik cannot use the history file " + file +
             " (it is not a regular file), so this run's answers are kept only until Tarvik"
             " closes."},
        {"no folder to make it in",
         with(at(HistoryState::Unavailable),
              [](HistoryStatus &s) {
                  // The problem and reason equal those of the earlier folder row. Only the state
                  // differs, and it turns "cannot write to" into "cannot use" and changes the
                  // ending to answers kept until Tarvik closes.
                  s.problem = FileProblem::FolderRefusesWrites;
                  s.systemReason = "Permission denied";
              }),
         "Tarvik cannot use the history file " + file +
             " (its folder: Permission denied), so this run's answers are kept only until Tarvik"
             " closes."},
        {"damaged and stuck",
         with(at(HistoryState::Unavailable),
              [](HistoryStatus &s) {
                  // This problem has words of its own, so the system's reason follows them after a
                  // colon inside the same brackets.
                  s.problem = FileProblem::DamagedNotMovable;
                  s.systemReason = "Operation not permitted";
              }),
         "Tarvik cannot use the history file " + file +
             " (it is damaged and could not be moved aside: Operation not permitted), so this"
             " run's answers are kept only until Tarvik closes."},
        {"full",
         with(at(HistoryState::DiskFull),
              [](HistoryStatus &s) { s.failed = HistoryOperation::SavingAnswer; }),
         "The disk holding the history file " + file + " is full, so the last answer was not saved."},
        {"locked while saving",
         with(at(HistoryState::Busy), [](HistoryStatus &s) { s.failed = HistoryOperation::SavingAnswer; }),
         "The history file " + file +
             " is locked by another program, so the last answer was not saved."},
        {"locked while opening",
         with(at(HistoryState::Busy), [](HistoryStatus &s) { s.failed = HistoryOperation::Preparing; }),
         "The history file " + file +
             " is locked by another program, so Tarvik will try again with the next answer."},
        {"an error",
         with(at(HistoryState::Failed),
              [](HistoryStatus &s) {
                  // The failed operation chooses the ending: Exporting gives "the export is
                  // incomplete", where SavingAnswer in the rows above gives "the last answer was
                  // not saved".
                  s.failed = HistoryOperation::Exporting;
                  s.systemReason = "disk I/O error";
              }),
         "The history file " + file + " gave an error (disk I/O error), so the export is incomplete."},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong sentence under
    // its row's name.
    for (const auto &c : cases)
        EXPECT_EQ(HistoryStatusText::Sentence(c.status).toStdString(), c.sentence) << c.name;
}

} // namespace
} // namespace tarvik
