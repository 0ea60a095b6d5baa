/*
 * Words a history status as one sentence. Sentence settles the case without a path first, then
 * lets the state choose the frame and fills in the file, the cause and the consequence. NotDone
 * and Why supply fragments that start in lower case and have no full stop, since they stand after
 * "so" or inside parentheses. Any change to their wording has to fit each frame that uses them.
 */
#include "forms/HistoryStatusText.h"

namespace tarvik {

QString HistoryStatusText::NotDone(HistoryOperation operation)
{
    switch (operation) {
    // No failed operation is worded like a failed save, because the disk-full, busy and error
    // sentences insert this text without testing for None.
    case HistoryOperation::None:
    case HistoryOperation::SavingAnswer:
        return tr("the last answer was not saved");
    case HistoryOperation::StartingRun:
        return tr("this run's start was not saved yet");
    case HistoryOperation::Preparing:
        return tr("Tarvik will try again with the next answer");
    case HistoryOperation::ReadingStatistics:
        return tr("the statistics could not be read");
    case HistoryOperation::Exporting:
        return tr("the export is incomplete");
    case HistoryOperation::Importing:
        return tr("nothing was imported");
    case HistoryOperation::Clearing:
        return tr("the history was not cleared");
    }
    return {};
}

QString HistoryStatusText::Why(const HistoryStatus &status)
{
    // The system's own words stay as the system gave them.
    const QString reason = QString::fromStdString(status.systemReason);
    switch (status.problem) {
    // These problems have no wording of their own; the system's reason is the whole explanation,
    // and is empty if the status carries none.
    case FileProblem::None:
    case FileProblem::NoFileNamed:
    case FileProblem::CannotOpen:
    case FileProblem::FileRefusesWrites:
        return reason;
    case FileProblem::IsAFolder:
        return tr("it is a folder");
    case FileProblem::NotARegularFile:
        return tr("it is not a regular file");
    case FileProblem::FolderCannotBeMade:
        return tr("its folder cannot be made: %1").arg(reason);
    case FileProblem::FolderRefusesWrites:
        return tr("its folder: %1").arg(reason);
    case FileProblem::WritesRefused:
        return tr("writes are refused");
    case FileProblem::Damaged:
        return tr("it is damaged");
    case FileProblem::DamagedNotMovable:
        return tr("it is damaged and could not be moved aside: %1").arg(reason);
    case FileProblem::JournalNotMovable:
        return tr("it was damaged, and its journal could not be moved aside: %1").arg(reason);
    }
    return reason;
}

QString HistoryStatusText::Sentence(const HistoryStatus &status)
{
    // Comes first because the sentences below all name the file.
    if (status.path.empty()) {
        // A run without a named file is told that its answers last until closing; other statuses
        // without a path only say that no file is open.
        return status.problem == FileProblem::NoFileNamed
                   ? tr("Tarvik has no history file, so this run's answers are kept only until"
                        " Tarvik closes.")
                   : tr("No history file is open.");
    }
    const QString file = QString::fromStdString(status.path.string());
    const QString reason = QString::fromStdString(status.systemReason);
    const QString notDone = NotDone(status.failed);
    switch (status.state) {
    case HistoryState::Ok:
        return tr("Answers are saved in %1.").arg(file);
    case HistoryState::CorruptMovedAside:
        // Passing both paths to one arg() call fills the markers in a single pass, so a "%2"
        // within the first path is not taken for a marker.
        return tr("The history file %1 was damaged, so Tarvik moved it to %2 and started a new"
                  " history.")
            .arg(file, QString::fromStdString(status.movedAsideTo.string()));
    case HistoryState::ReadOnlyNewer:
        return tr("The history file %1 comes from a newer version of Tarvik, so it is only read"
                  " and new answers are not saved.")
            .arg(file);
    case HistoryState::CannotWrite:
        // A known failed operation gets its own consequence: for StartingRun and "Permission
        // denied" the sentence ends "(Permission denied), so this run's start was not saved yet."
        // Without one, the whole file is described as only read, with the cause from Why.
        if (status.failed != HistoryOperation::None)
            return tr("Tarvik cannot write to the history file %1 (%2), so %3.")
                .arg(file, reason, notDone);
        return tr("Tarvik cannot write to the history file %1 (%2), so it is only read and new"
                  " answers are not saved.")
            .arg(file, Why(status));
    case HistoryState::Unavailable:
        // Why is used instead of the bare reason, so that a problem such as a folder in the file's
        // place is named in words.
        return tr("Tarvik cannot use the history file %1 (%2), so this run's answers are kept"
                  " only until Tarvik closes.")
            .arg(file, Why(status));
    case HistoryState::DiskFull:
        // Here and for a locked file the state itself is the cause, so the system's reason is left
        // out.
        return tr("The disk holding the history file %1 is full, so %2.").arg(file, notDone);
    case HistoryState::Busy:
        return tr("The history file %1 is locked by another program, so %2.").arg(file, notDone);
    case HistoryState::Failed:
        // The system's reason is shown as it came, without the problem's own wording.
        return tr("The history file %1 gave an error (%2), so %3.").arg(file, reason, notDone);
    }
    return {};
}

} // namespace tarvik
