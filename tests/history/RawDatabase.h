#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace tarvik::test {

// A connection of the test's own, on SQLite's C API alone, to build files by
// hand, hold locks and look at what the history wrote.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path &path,
                         int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(m_db);
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~RawDatabase() { sqlite3_close_v2(m_db); }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    int Exec(const std::string &sql)
    {
        char *message = nullptr;
        const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
        if (message)
            m_lastError = message;
        sqlite3_free(message);
        return rc;
    }

    // The first column of the first row; a failure fails the test.
    std::int64_t Int(const std::string &sql)
    {
        const std::string text = Text(sql);
        return text.empty() ? 0 : std::stoll(text);
    }

    std::string Text(const std::string &sql)
    {
        sqlite3_stmt *statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return result;
        }
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && sqlite3_column_text(statement, 0))
            result = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
        sqlite3_finalize(statement);
        return result;
    }

    const std::string &LastError() const { return m_lastError; }

private:
    sqlite3 *m_db = nullptr;
    std::string m_lastError;
};

} // namespace tarvik::test
