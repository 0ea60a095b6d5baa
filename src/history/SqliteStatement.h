#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvik {

// One prepared statement, finalized with its owner. Values always go in
// through Bind(), never into the text.
class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // SQLITE_OK or the error; on error the statement stays empty. The first
    // statement of sql is prepared; `rest`, if given, receives the text after
    // it. Nothing but blanks and comments leaves the statement empty.
    int Prepare(sqlite3 *db, std::string_view sql, std::string_view *rest = nullptr);
    bool IsPrepared() const { return m_stmt != nullptr; }

    // Parameters count from 1, as in SQL's ?1.
    void Bind(int index, std::int64_t value);
    void Bind(int index, std::string_view text);
    void BindNull(int index);
    // By name (":since"); a name the statement does not use is skipped, so
    // that one set of values serves every variant of a query.
    void BindNamed(const char *name, std::int64_t value);
    void BindNamed(const char *name, std::string_view text);

    // SQLITE_ROW, SQLITE_DONE or the error.
    int Step();
    // Ends the statement's use, so that it holds no read transaction open.
    void Reset();

    // Columns count from 0.
    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string_view Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Resets a statement when the scope using it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement &statement) : m_statement(statement) {}
    ~StatementUse() { m_statement.Reset(); }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;

    SqliteStatement *operator->() { return &m_statement; }

private:
    SqliteStatement &m_statement;
};

} // namespace tarvik
