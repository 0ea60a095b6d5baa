#pragma once

#include "history/SqliteStatement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace tarvik {

// One connection to an SQLite database, with the statements prepared on it
// kept for reuse. Results are SQLite's extended result codes.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // name is a file name, a "file:" URI or ":memory:"; flags are
    // sqlite3_open_v2's (SQLITE_OPEN_URI is always added).
    int Open(const std::string &name, int flags);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3 *Handle() const { return m_db; }

    void SetBusyTimeout(int ms);
    // Closing then leaves the -wal as it is: no checkpoint into the file, and
    // so no deleting the -wal after one.
    void KeepJournalOnClose();
    // Runs one or more statements that return nothing of interest.
    int Exec(std::string_view sql);
    // Runs a statement whose first column of the first row is an integer.
    int QueryInt(std::string_view sql, std::int64_t &value);
    // The statement for this text, prepared once; nullptr with rc set when
    // it cannot be prepared.
    SqliteStatement *Statement(const std::string &sql, int &rc);

    std::int64_t LastInsertId() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    std::int64_t Changes() const;
    // The operating system's error behind the last failure ("Read-only file
    // system"), or SQLite's own description of rc when there is none.
    std::string Reason(int rc) const;
    // Same, kept from the last Open() that failed.
    const std::string &OpenFailure() const { return m_openFailure; }

    // Whether the main database was opened (or fell back to) read-only.
    bool IsReadOnly() const;
    std::string ErrorMessage() const;

private:
    sqlite3 *m_db = nullptr;
    std::string m_openFailure;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> m_statements;
};

} // namespace tarvik
