/*
 * Writes runs and answers, trying each write at most twice. Every attempt asks the database to be
 * writable, writes, and reports the outcome through Succeeded or Failed; only when Failed returns
 * true is there a second attempt. The run's start time is kept apart from its id, so that Record
 * can write the run later, or again into a new database.
 */
#include "history/AnswerWriter.h"

#include "history/AnswerRow.h"
#include "history/HistoryDatabase.h"

#include <sqlite3.h>

namespace tarvik {

void AnswerWriter::Forget()
{
    m_runStartedMs.reset();
    m_runId.reset();
}

std::optional<std::int64_t> AnswerWriter::CurrentRun() const
{
    // A run id means something only in the database that gave it; in another, the same number
    // could be a different run.
    if (m_runId && m_runGeneration == m_database.Generation())
        return m_runId;
    return std::nullopt;
}

// m_runStartedMs must be set. The id and its generation are stored together, and only once the row
// is in.
int AnswerWriter::InsertRun()
{
    SqliteConnection &db = m_database.Connection();
    int rc = SQLITE_OK;
    SqliteStatement *insert = db.Statement("INSERT INTO runs(started_ms) VALUES(?1)", rc);
    if (!insert)
        return rc;
    StatementUse use(*insert);
    insert->Bind(1, *m_runStartedMs);
    rc = insert->Step();
    if (rc != SQLITE_DONE)
        return rc;
    m_runId = db.LastInsertId();
    m_runGeneration = m_database.Generation();
    return SQLITE_OK;
}

std::optional<std::int64_t> AnswerWriter::StartRun(std::int64_t startedMs)
{
    m_runStartedMs = startedMs;
    // Dropped before the insert, so that if it fails, later answers do not go to the previous run.
    m_runId.reset();
    m_database.NoteTime(startedMs);
    // A damaged file is replaced, and the run starts again in the new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_database.EnsureWritable(HistoryOperation::StartingRun))
            return std::nullopt;
        const int rc = InsertRun();
        if (rc == SQLITE_OK) {
            m_database.Succeeded();
            return m_runId;
        }
        if (!m_database.Failed(rc, HistoryOperation::StartingRun))
            return std::nullopt;
    }
    return std::nullopt;
}

bool AnswerWriter::Record(const AnswerRecord &answer)
{
    if (!AnswerRow::CanKeep(answer))
        return false;
    m_database.NoteTime(answer.atMs);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_database.EnsureWritable(HistoryOperation::SavingAnswer))
            return false;
        int rc = SQLITE_OK;
        // The run goes first into a database that lacks it: one that could
        // not be written at StartRun(), or one that replaced a damaged file.
        if (m_runStartedMs && !CurrentRun())
            rc = InsertRun();
        // Asked again here because InsertRun may just have set the id. Without a StartRun there is
        // none, and the answer is stored with no run.
        if (rc == SQLITE_OK)
            rc = AnswerRow::Insert(m_database.Connection(), answer, CurrentRun());
        if (rc == SQLITE_OK) {
            m_database.Succeeded();
            return true;
        }
        if (!m_database.Failed(rc, HistoryOperation::SavingAnswer))
            return false;
    }
    return false;
}

bool AnswerWriter::Clear()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_database.EnsureWritable(HistoryOperation::Clearing))
            return false;
        // The snapshots were made from the answers: they go with them, at once.
        SqliteConnection &db = m_database.Connection();
        const int rc =
            db.Exec("BEGIN IMMEDIATE; DELETE FROM answers; DELETE FROM snapshots; COMMIT");
        if (rc == SQLITE_OK) {
            m_database.Succeeded();
            return true;
        }
        // Exec stops at the first statement that fails, which can leave the transaction open. The
        // result already in rc is the one reported, not the rollback's.
        db.Exec("ROLLBACK");
        if (!m_database.Failed(rc, HistoryOperation::Clearing))
            return false;
    }
    return false;
}

} // namespace tarvik
