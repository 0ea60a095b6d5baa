#include "history/SnapshotStore.h"

#include "history/HistoryDatabase.h"
#include "history/ScopeClause.h"
#include "trainer/BuiltInCharts.h"

#include <sqlite3.h>

namespace tarvik {

// The count walks the chart's stretch of answers_chart_time up to the time,
// index entries alone, whatever the rows hold.

bool SnapshotStore::Save(std::string_view name, const Snapshot &snapshot)
{
    // Only the form this code writes holds snapshots it can read.
    if (!m_database.IsWritable() || !m_database.IsCurrentForm())
        return false;
    SqliteConnection &db = m_database.Connection();
    // One statement, so that the check and the write see the same answers.
    int rc = SQLITE_OK;
    SqliteStatement *save = db.Statement(
        "INSERT OR REPLACE INTO snapshots(name, covers_answers, covers_ms, data, chart_id)"
        " SELECT ?1, ?2, ?3, ?4, ?5"
        " WHERE (SELECT COUNT(*) FROM answers WHERE chart_id = ?5 AND at_ms <= ?3) = ?2",
        rc);
    if (!save)
        return false;
    StatementUse use(*save);
    save->Bind(1, name);
    save->Bind(2, snapshot.coversAnswers);
    save->Bind(3, snapshot.coversMs);
    save->Bind(4, snapshot.data);
    save->Bind(5, ScopeClause::ChartOf(snapshot.chartId));
    return save->Step() == SQLITE_DONE && db.Changes() == 1;
}

std::optional<Snapshot> SnapshotStore::Load(std::string_view name)
{
    if (!m_database.IsOpen() || !m_database.IsCurrentForm())
        return std::nullopt;
    SqliteConnection &db = m_database.Connection();
    int rc = SQLITE_OK;
    SqliteStatement *load = db.Statement(
        "SELECT covers_answers, covers_ms, data, chart_id, (SELECT COUNT(*) FROM answers"
        " WHERE answers.chart_id = snapshots.chart_id AND at_ms <= covers_ms)"
        " FROM snapshots WHERE name = ?1",
        rc);
    if (!load)
        return std::nullopt;
    StatementUse use(*load);
    load->Bind(1, name);
    if (load->Step() != SQLITE_ROW || load->Int(4) != load->Int(0))
        return std::nullopt;
    Snapshot snapshot{load->Int(0), load->Int(1), std::string(load->Text(2)),
                      std::string(load->Text(3))};
    // Handed back as it was given: the built-in chart by its empty id.
    if (snapshot.chartId == BuiltInCharts::HandGroupsId)
        snapshot.chartId.clear();
    return snapshot;
}

} // namespace tarvik
