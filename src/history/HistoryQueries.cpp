/*
 * Turns the stored answers into statistics, and replays them in order, through
 * HistoryDatabase::ForEachRow(). Overview(), ByKind(), ByTruth() and Confusion() share one path:
 * Tally() groups the answers once, and the helpers sum those rows in memory, going back to the
 * database only for medians. ByDay(), ChartIds() and ConfusionKinds() run queries of their own,
 * while the two replays differ only in their condition and meet in Replay(). Statistics come back
 * empty or zeroed when their main query fails, so it takes the database's state to tell a fault
 * from an empty history.
 */
#include "history/HistoryQueries.h"

#include "history/AnswerRow.h"
#include "history/HistoryDatabase.h"
#include "history/PlayerDays.h"
#include "history/ScopeClause.h"

#include <algorithm>
#include <tuple>

namespace tarvik {

namespace {

constexpr HistoryOperation Reading = HistoryOperation::ReadingStatistics;

// The order of answers_chart_time after the chart, spelt out to the row id: a
// replay in parts then meets the answers of one millisecond in the order a
// whole one does, and the index still gives the rows sorted.
constexpr const char *ReplayOrder =
    " ORDER BY at_ms, kind, right, answer_ms, utc_offset_minutes, run_id, id";

} // namespace

std::int64_t HistoryQueries::CountAnswers(const Scope &scope)
{
    // Stays 0 when the query fails, which looks the same as a scope without answers.
    std::int64_t count = 0;
    m_database.ForEachRow(
        "SELECT COUNT(*) FROM answers" + ScopeClause::Where(scope), Reading,
        [&](SqliteStatement &statement) { ScopeClause::Bind(statement, scope); },
        [&](SqliteStatement &row) { count = row.Int(0); });
    return count;
}

bool HistoryQueries::Tally(const Scope &scope, std::vector<TallyRow> &rows)
{
    // One pass over answers_chart_confusion, in its own order, gives every
    // count the window shows: per kind, per label and per cell.
    rows.clear();
    const bool ok = m_database.ForEachRow(
        "SELECT truth_label, given_label, kind, COUNT(*), SUM(right), MAX(at_ms) FROM answers" +
            ScopeClause::Where(scope) + " GROUP BY truth_label, given_label, kind",
        Reading, [&](SqliteStatement &statement) { ScopeClause::Bind(statement, scope); },
        [&](SqliteStatement &row) {
            // The values are taken by position, so the SELECT list and the members of TallyRow
            // have to stay in the same order.
            rows.push_back({std::string(row.Text(0)), std::string(row.Text(1)),
                            std::string(row.Text(2)), row.Int(3), row.Int(4), row.Int(5)});
        });
    // A fault can come after some rows were read; dropping them keeps partial counts from passing
    // for totals.
    if (!ok)
        rows.clear();
    return ok;
}

// The column name is pasted into the SQL text, so it must be a fixed name from the code, as "kind"
// and "truth_label" are here, and never data. The counts must come from the same scope; only the
// whole-history branch uses them, to find the middle without counting again.
std::map<std::string, double> HistoryQueries::Medians(
    const char *column, const std::map<std::string, std::int64_t> &counts, const Scope &scope)
{
    std::map<std::string, double> medians;
    // The integer divisions pick the middle rows: for n = 5 both give 3, so one row is averaged;
    // for n = 4 they give 2 and 3, and the median is the mean of those two.
    if (scope.runId) {
        // One run is a few hundred answers: number them all at once.
        const std::string sql =
            std::string("SELECT key, AVG(answer_ms) FROM (SELECT ") + column +
            " AS key, answer_ms, ROW_NUMBER() OVER (PARTITION BY " + column +
            " ORDER BY answer_ms) AS rn, COUNT(*) OVER (PARTITION BY " + column +
            ") AS n FROM answers" + ScopeClause::Where(scope) +
            ") WHERE rn IN ((n + 1) / 2, (n + 2) / 2) GROUP BY key";
        m_database.ForEachRow(
            sql, Reading, [&](SqliteStatement &statement) { ScopeClause::Bind(statement, scope); },
            [&](SqliteStatement &row) { medians[std::string(row.Text(0))] = row.Double(1); });
        return medians;
    }
    // Over the whole history, numbering every row would copy them all aside
    // first; instead walk the (chart, key, answer_ms) index to the middle one
    // or two.
    const std::string sql = std::string("SELECT AVG(answer_ms) FROM (SELECT answer_ms FROM answers") +
                            ScopeClause::Where(scope, std::string(column) + " = :key") +
                            " ORDER BY answer_ms LIMIT :take OFFSET :skip)";
    for (const auto &[key, count] : counts) {
        if (count <= 0)
            continue;
        const bool ok = m_database.ForEachRow(
            sql, Reading,
            [&, count = count](SqliteStatement &statement) {
                ScopeClause::Bind(statement, scope);
                statement.BindNamed(":key", key);
                // With 5 answers this takes 1 after skipping 2, the third; with 4 it takes 2 after
                // skipping 1, the second and third.
                statement.BindNamed(":take", 2 - count % 2);
                statement.BindNamed(":skip", (count - 1) / 2);
            },
            [&](SqliteStatement &row) { medians[key] = row.Double(0); });
        // A fault may have put a new database in place of a damaged one, so the remaining keys are
        // not asked for. The medians found so far are still returned.
        if (!ok)
            break;
    }
    return medians;
}

std::vector<KindStatistics> HistoryQueries::KindsFrom(const std::vector<TallyRow> &tally,
                                                      const Scope &scope)
{
    std::map<std::string, KindStatistics> kinds;
    std::map<std::string, std::int64_t> counts;
    // The tally is split by label pair as well, so one kind can come in many rows: its counts add
    // up, while its last time is the latest of them.
    for (const TallyRow &row : tally) {
        KindStatistics &kind = kinds[row.kind];
        kind.kind = row.kind;
        kind.answers += row.count;
        kind.right += row.right;
        kind.lastAnsweredMs = std::max(kind.lastAnsweredMs, row.lastMs);
        counts[row.kind] += row.count;
    }
    const auto medians = Medians("kind", counts, scope);
    std::vector<KindStatistics> result;
    result.reserve(kinds.size());
    for (auto &[name, kind] : kinds) {
        kind.wrong = kind.answers - kind.right;
        // A kind without a median, after a fault in that query, keeps its counts and the default
        // median.
        if (const auto found = medians.find(name); found != medians.end())
            kind.medianAnswerMs = found->second;
        result.push_back(std::move(kind));
    }
    return result;
}

std::vector<LabelStatistics> HistoryQueries::TruthsFrom(const std::vector<TallyRow> &tally,
                                                        const Scope &scope)
{
    std::map<std::string, std::int64_t> counts;
    std::map<std::string, std::int64_t> right;
    for (const TallyRow &row : tally) {
        counts[row.truth] += row.count;
        right[row.truth] += row.right;
    }
    const auto medians = Medians("truth_label", counts, scope);
    std::vector<LabelStatistics> result;
    result.reserve(counts.size());
    for (const auto &[label, count] : counts) {
        LabelStatistics stats;
        stats.label = label;
        stats.answers = count;
        // Converted before dividing, as integers would turn 3 right out of 4 into 0 instead of
        // 0.75.
        stats.successRate = count > 0 ? double(right[label]) / double(count) : 0;
        if (const auto found = medians.find(label); found != medians.end())
            stats.medianAnswerMs = found->second;
        result.push_back(std::move(stats));
    }
    return result;
}

ConfusionMatrix HistoryQueries::ConfusionFrom(const std::vector<TallyRow> &tally)
{
    // Merges the kinds: 3 answers of one kind and 2 of another with the same two labels become a
    // single cell of 5. Only pairs that occur get a cell, and the map leaves them sorted by truth,
    // then by given label.
    std::map<std::pair<std::string, std::string>, std::int64_t> cells;
    for (const TallyRow &row : tally)
        cells[{row.truth, row.given}] += row.count;
    ConfusionMatrix matrix;
    matrix.reserve(cells.size());
    for (const auto &[labels, count] : cells)
        matrix.push_back({labels.first, labels.second, count});
    return matrix;
}

StatisticsOverview HistoryQueries::Overview(const Scope &scope)
{
    std::vector<TallyRow> tally;
    if (!Tally(scope, tally))
        return {};
    StatisticsOverview overview;
    for (const TallyRow &row : tally)
        overview.answers += row.count;
    // The medians need further queries. If one fails, the overview still holds the full counts
    // from the tally.
    overview.kinds = KindsFrom(tally, scope);
    overview.truths = TruthsFrom(tally, scope);
    overview.confusion = ConfusionFrom(tally);
    overview.kindConfusion.reserve(tally.size());
    for (const TallyRow &row : tally)
        overview.kindConfusion.push_back({row.kind, row.truth, row.given, row.count});
    // GROUP BY promises no order of its rows, so the order is fixed here.
    std::sort(overview.kindConfusion.begin(), overview.kindConfusion.end(),
              [](const KindConfusion &a, const KindConfusion &b) {
                  return std::tie(a.truthLabel, a.givenLabel, a.kind) <
                         std::tie(b.truthLabel, b.givenLabel, b.kind);
              });
    return overview;
}

std::vector<KindStatistics> HistoryQueries::ByKind(const Scope &scope)
{
    std::vector<TallyRow> tally;
    return Tally(scope, tally) ? KindsFrom(tally, scope) : std::vector<KindStatistics>{};
}

std::vector<LabelStatistics> HistoryQueries::ByTruth(const Scope &scope)
{
    std::vector<TallyRow> tally;
    return Tally(scope, tally) ? TruthsFrom(tally, scope) : std::vector<LabelStatistics>{};
}

ConfusionMatrix HistoryQueries::Confusion(const Scope &scope)
{
    std::vector<TallyRow> tally;
    return Tally(scope, tally) ? ConfusionFrom(tally) : ConfusionMatrix{};
}

std::vector<KindCount> HistoryQueries::ConfusionKinds(const std::string &truthLabel,
                                                      const std::string &givenLabel,
                                                      const Scope &scope)
{
    std::vector<KindCount> kinds;
    // Kinds with equal counts are ordered by name, so that the list does not change from one call
    // to the next.
    const bool ok = m_database.ForEachRow(
        "SELECT kind, COUNT(*) AS n FROM answers" +
            ScopeClause::Where(scope, "truth_label = :truth AND given_label = :given") +
            " GROUP BY kind ORDER BY n DESC, kind",
        Reading,
        [&](SqliteStatement &statement) {
            ScopeClause::Bind(statement, scope);
            statement.BindNamed(":truth", truthLabel);
            statement.BindNamed(":given", givenLabel);
        },
        [&](SqliteStatement &row) { kinds.push_back({std::string(row.Text(0)), row.Int(1)}); });
    return ok ? kinds : std::vector<KindCount>{};
}

std::vector<DayStatistics> HistoryQueries::ByDay(int days, std::int64_t nowMs,
                                                 int nowUtcOffsetMinutes, int dayStartHour,
                                                 const Scope &scope)
{
    // A hundred years is more than any window shows, and keeps a wrong
    // argument from asking for gigabytes.
    constexpr int MaxDays = 36'525;
    constexpr std::int64_t HourMs = 3'600'000;
    constexpr std::int64_t DayMs = PlayerDays::DayMs;
    constexpr std::int64_t MaxOffsetMs = PlayerDays::MaxUtcOffsetMinutes * 60'000LL;
    // Arguments out of range give an empty list, unlike a failed query, which still gives one
    // entry per day.
    if (days <= 0 || dayStartHour < 0 || dayStartHour > 23 ||
        nowUtcOffsetMinutes < -PlayerDays::MaxUtcOffsetMinutes ||
        nowUtcOffsetMinutes > PlayerDays::MaxUtcOffsetMinutes)
        return {};
    days = std::min(days, MaxDays);
    const std::int64_t lastDate = PlayerDays::DayOf(nowMs, nowUtcOffsetMinutes, dayStartHour);
    // Both ends count: 7 days up to date 100 start at date 94.
    const std::int64_t firstDate = lastDate - (days - 1);
    std::vector<DayStatistics> result(static_cast<std::size_t>(days));
    // Days without answers get their entry here, since the query returns no row for them. Their
    // start follows the current offset, whereas the answers below are dated by the offset stored
    // with each.
    for (int day = 0; day < days; ++day) {
        DayStatistics &stats = result[std::size_t(day)];
        stats.date = firstDate + day;
        stats.dayStartMs = PlayerDays::StartOf(stats.date, nowUtcOffsetMinutes, dayStartHour);
    }
    // In "day time": the clock's time less the hour the day starts, whose
    // whole days are the player's dates. An answer's UTC time lies within the
    // widest offset of its day time, which bounds the walk of the index.
    const std::int64_t shift = dayStartHour * HourMs;
    const std::int64_t first = firstDate * DayMs;
    const std::int64_t end = (lastDate + 1) * DayMs;
    const std::string dayTime = "(at_ms + utc_offset_minutes * 60000 - :shift)";
    // SQLite's integer division cuts towards zero, so without the >= :first condition an answer
    // from the day before would fall into day 0. An answer 90,000,000 ms after :first gives 1, the
    // second day. The literal in the division has to stay equal to DayMs.
    const bool ok = m_database.ForEachRow(
        "SELECT (" + dayTime + " - :first) / 86400000, COUNT(*), SUM(right) FROM answers" +
            ScopeClause::Where(scope,
                               "at_ms >= :low AND at_ms < :high AND utc_offset_minutes BETWEEN"
                               " :minOffset AND :maxOffset AND " +
                                   dayTime + " >= :first AND " + dayTime + " < :end") +
            " GROUP BY 1",
        Reading,
        [&](SqliteStatement &statement) {
            ScopeClause::Bind(statement, scope);
            statement.BindNamed(":shift", shift);
            statement.BindNamed(":first", first);
            statement.BindNamed(":end", end);
            // Day time is at_ms plus the offset less the shift, so at_ms is day time plus the
            // shift less the offset. The largest offset gives the lowest at_ms and the most
            // negative one the highest, hence the margin on both sides.
            statement.BindNamed(":low", first + shift - MaxOffsetMs);
            statement.BindNamed(":high", end + shift + MaxOffsetMs);
            // The two bounds above hold only for offsets within this limit, so answers beyond it
            // are left out altogether instead of being counted in part.
            statement.BindNamed(":minOffset", std::int64_t(-PlayerDays::MaxUtcOffsetMinutes));
            statement.BindNamed(":maxOffset", std::int64_t(PlayerDays::MaxUtcOffsetMinutes));
        },
        [&](SqliteStatement &row) {
            const std::int64_t day = row.Int(0);
            if (day < 0 || day >= days)
                return;
            result[std::size_t(day)].answers = row.Int(1);
            result[std::size_t(day)].right = row.Int(2);
        });
    if (!ok) {
        // Rows copied in before the fault are wiped, but the dates and day starts remain.
        for (DayStatistics &day : result)
            day.answers = day.right = 0;
    }
    return result;
}

std::vector<std::string> HistoryQueries::ChartIds()
{
    // One step down the chart index per chart, rather than a walk of it all.
    std::vector<std::string> ids;
    // Each turn asks for the smallest id above the last one found, so the ids come out sorted and
    // without duplicates, at the cost of one query more than there are charts.
    for (;;) {
        std::optional<std::string> next;
        const bool ok = m_database.ForEachRow(
            ids.empty() ? "SELECT MIN(chart_id) FROM answers"
                        : "SELECT MIN(chart_id) FROM answers WHERE chart_id > :after",
            Reading,
            [&](SqliteStatement &statement) {
                if (!ids.empty())
                    statement.BindNamed(":after", ids.back());
            },
            [&](SqliteStatement &row) {
                // MIN over no rows still returns one row, holding NULL, and that ends the loop. An
                // empty text is a real id, the built-in hand groups, so it must not be taken for
                // the end.
                if (!row.IsNull(0))
                    next = std::string(row.Text(0));
            });
        if (!ok)
            return {};
        if (!next)
            return ids;
        ids.push_back(std::move(*next));
    }
}

bool HistoryQueries::Replay(const std::string &where, const Scope &scope, std::int64_t afterMs,
                            const std::function<void(const AnswerRecord &)> &visit)
{
    // One record serves all rows, so a visitor that wants to keep an answer has to copy it. The
    // visitor runs while the query is still stepping; when the result is false, it may already
    // have seen part of the answers.
    AnswerRecord answer;
    return m_database.ForEachRow(
        std::string("SELECT ") + AnswerRow::Columns + " FROM answers" + where + ReplayOrder,
        Reading,
        [&](SqliteStatement &statement) {
            ScopeClause::Bind(statement, scope);
            // Bound for both replays, although ForEachAnswer() adds no condition on :after and
            // passes 0.
            statement.BindNamed(":after", afterMs);
        },
        [&](SqliteStatement &row) {
            AnswerRow::Read(row, answer);
            visit(answer);
        });
}

bool HistoryQueries::ForEachAnswer(const std::function<void(const AnswerRecord &)> &visit,
                                   const Scope &scope)
{
    return Replay(ScopeClause::Where(scope), scope, 0, visit);
}

bool HistoryQueries::ForEachAnswerAfter(std::int64_t afterMs,
                                        const std::function<void(const AnswerRecord &)> &visit,
                                        const std::string &chartId)
{
    Scope scope;
    // Set even when the argument is empty, so the default asks for the built-in hand groups, not
    // for all charts.
    scope.chartId = chartId;
    // Strictly later: a caller going on from the last answer it saw does not meet others of that
    // same millisecond, so it must have taken them all before.
    return Replay(ScopeClause::Where(scope, "at_ms > :after"), scope, afterMs, visit);
}

} // namespace tarvik
