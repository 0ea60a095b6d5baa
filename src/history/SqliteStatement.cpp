#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace tarvik {

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

int SqliteStatement::Prepare(sqlite3 *db, std::string_view sql, std::string_view *rest)
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    const char *tail = nullptr;
    // Kept for the life of the connection: tell the planner so.
    const int rc = sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_stmt, &tail);
    if (rest)
        *rest = rc == SQLITE_OK && tail ? sql.substr(std::size_t(tail - sql.data())) : std::string_view();
    return rc;
}

void SqliteStatement::Bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void SqliteStatement::Bind(int index, std::string_view text)
{
    sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

void SqliteStatement::BindNamed(const char *name, std::int64_t value)
{
    if (const int index = sqlite3_bind_parameter_index(m_stmt, name); index != 0)
        sqlite3_bind_int64(m_stmt, index, value);
}

void SqliteStatement::BindNamed(const char *name, std::string_view text)
{
    if (const int index = sqlite3_bind_parameter_index(m_stmt, name); index != 0)
        Bind(index, text);
}

int SqliteStatement::Step()
{
    return sqlite3_step(m_stmt);
}

void SqliteStatement::Reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::int64_t SqliteStatement::Int(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::Double(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

std::string_view SqliteStatement::Text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return {};
    return {text, std::size_t(sqlite3_column_bytes(m_stmt, column))};
}

bool SqliteStatement::IsNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

} // namespace tarvik
