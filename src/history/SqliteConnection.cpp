#include "history/SqliteConnection.h"

#include <sqlite3.h>

#include <cstring>

namespace tarvik {

SqliteConnection::~SqliteConnection()
{
    Close();
}

int SqliteConnection::Open(const std::string &name, int flags)
{
    Close();
    const int rc = sqlite3_open_v2(name.c_str(), &m_db, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        m_openFailure = Reason(rc);
        Close();
        return rc;
    }
    sqlite3_extended_result_codes(m_db, 1);
    return SQLITE_OK;
}

void SqliteConnection::Close()
{
    m_statements.clear();
    // close_v2 leaves nothing behind even if a statement slipped through.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteConnection::SetBusyTimeout(int ms)
{
    sqlite3_busy_timeout(m_db, ms);
}

void SqliteConnection::KeepJournalOnClose()
{
    if (m_db)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

int SqliteConnection::Exec(std::string_view sql)
{
    if (!m_db)
        return SQLITE_MISUSE;
    return sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, nullptr);
}

int SqliteConnection::QueryInt(std::string_view sql, std::int64_t &value)
{
    if (!m_db)
        return SQLITE_MISUSE;
    SqliteStatement statement;
    int rc = statement.Prepare(m_db, sql);
    if (rc != SQLITE_OK)
        return rc;
    rc = statement.Step();
    if (rc == SQLITE_ROW) {
        value = statement.Int(0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_EMPTY : rc;
}

SqliteStatement *SqliteConnection::Statement(const std::string &sql, int &rc)
{
    if (!m_db) {
        rc = SQLITE_MISUSE;
        return nullptr;
    }
    if (auto found = m_statements.find(sql); found != m_statements.end()) {
        rc = SQLITE_OK;
        return found->second.get();
    }
    auto statement = std::make_unique<SqliteStatement>();
    rc = statement->Prepare(m_db, sql);
    if (rc != SQLITE_OK)
        return nullptr;
    return m_statements.emplace(sql, std::move(statement)).first->second.get();
}

bool SqliteConnection::IsReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

std::string SqliteConnection::ErrorMessage() const
{
    return m_db ? sqlite3_errmsg(m_db) : "no database is open";
}

} // namespace tarvik

namespace tarvik {

std::int64_t SqliteConnection::LastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

std::int64_t SqliteConnection::Changes() const
{
    return m_db ? sqlite3_changes64(m_db) : 0;
}

std::string SqliteConnection::Reason(int rc) const
{
    // The system's error is kept from the last failing call, which need not
    // be this one: trust it only where a file operation failed.
    const int primary = rc & 0xFF;
    const bool fileError = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                           primary == SQLITE_READONLY || primary == SQLITE_PERM;
    const int systemError = m_db && fileError ? sqlite3_system_errno(m_db) : 0;
    if (systemError != 0)
        return std::strerror(systemError);
    return sqlite3_errstr(rc);
}

} // namespace tarvik
