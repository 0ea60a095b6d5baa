#pragma once

#include "history/Snapshot.h"

#include <optional>
#include <string_view>

namespace tarvik {

class HistoryDatabase;

// Snapshots: state a caller derived from one chart's answers, kept by name.
// A snapshot still covers its answers when as many of the chart's answers
// are there up to its time as it says: answers are only ever added (by a
// drill or an import, at any time), or all deleted by Clear(), which deletes
// the snapshots too. Snapshots are a shortcut only: they never change the
// file's state.
class SnapshotStore {
public:
    explicit SnapshotStore(HistoryDatabase &database) : m_database(database) {}

    // Keeps the snapshot under `name`, in place of the one before, when it
    // covers exactly the chart's answers up to its coversMs. False when it
    // was not kept: it no longer covers them (another Tarvik added or
    // cleared answers meanwhile), or the history cannot be written.
    bool Save(std::string_view name, const Snapshot &snapshot);
    // The snapshot under `name` while it still covers exactly the answers up
    // to its coversMs; nothing once answers were added at or before that
    // time, after Clear(), in a file of another version, or on a fault.
    std::optional<Snapshot> Load(std::string_view name);

private:
    HistoryDatabase &m_database;
};

} // namespace tarvik
