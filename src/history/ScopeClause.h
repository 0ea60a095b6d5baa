#pragma once

#include "history/Statistics.h"

#include <string>
#include <string_view>

namespace tarvik {

class SqliteStatement;

// A scope as SQL: the terms of a WHERE clause over the answers, and their
// values bound by name (:chart, :since, :run).
class ScopeClause {
public:
    // " WHERE <condition> AND <the scope's terms>", or nothing.
    static std::string Where(const Scope &scope, std::string_view condition = {});
    static void Bind(SqliteStatement &statement, const Scope &scope);
    // The chart a scope covers: its own, or the built-in hand groups.
    static std::string ChartOf(const Scope &scope);
    static std::string ChartOf(std::string_view chartId);
};

} // namespace tarvik
