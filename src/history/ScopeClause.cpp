#include "history/ScopeClause.h"

#include "history/SqliteStatement.h"
#include "trainer/BuiltInCharts.h"

namespace tarvik {

std::string ScopeClause::Where(const Scope &scope, std::string_view condition)
{
    std::string where;
    auto add = [&where](std::string_view term) {
        where += where.empty() ? " WHERE " : " AND ";
        where += term;
    };
    // The chart first: every index leads with it. But a run is a few
    // hundred answers: its own index finds them, and the chart's term,
    // written so that no index takes it, is checked on each.
    if (!scope.everyChart)
        add(scope.runId ? "+chart_id = :chart" : "chart_id = :chart");
    if (!condition.empty())
        add(condition);
    if (scope.sinceMs > 0)
        add("at_ms >= :since");
    if (scope.runId)
        add("run_id = :run");
    return where;
}

void ScopeClause::Bind(SqliteStatement &statement, const Scope &scope)
{
    if (!scope.everyChart)
        statement.BindNamed(":chart", ChartOf(scope));
    statement.BindNamed(":since", scope.sinceMs);
    if (scope.runId)
        statement.BindNamed(":run", *scope.runId);
}

std::string ScopeClause::ChartOf(const Scope &scope)
{
    return ChartOf(scope.chartId);
}

std::string ScopeClause::ChartOf(std::string_view chartId)
{
    return std::string(chartId.empty() ? BuiltInCharts::HandGroupsId : chartId);
}

} // namespace tarvik
