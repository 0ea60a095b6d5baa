#pragma once

#include "trainer/AnswerRecord.h"

#include <cstdint>
#include <optional>

namespace tarvik {

class HistoryDatabase;

// Writes what happens in a run: the run itself, then each scored answer as
// one INSERT in its own transaction; and empties the answers on request.
// Every write may wait up to the busy timeout for another program's lock.
class AnswerWriter {
public:
    explicit AnswerWriter(HistoryDatabase &database) : m_database(database) {}

    // Starts this opening's run; later answers belong to it. The run's id, or
    // nothing while the history cannot be written (the run is then written
    // with the next answer that can be).
    std::optional<std::int64_t> StartRun(std::int64_t startedMs);
    // The run's id in the database in use now: none before it is written,
    // nor after another database took the place of the one it was written to.
    std::optional<std::int64_t> CurrentRun() const;
    // Keeps one answer. False when it was not kept: a record the history
    // cannot keep (AnswerRow::CanKeep), a read-only history, or a fault.
    bool Record(const AnswerRecord &answer);
    // Empties the answers and the snapshots made from them; the runs stay.
    bool Clear();
    // No run any more: the history was closed or opened anew.
    void Forget();

private:
    int InsertRun();

    HistoryDatabase &m_database;
    std::optional<std::int64_t> m_runStartedMs;
    std::optional<std::int64_t> m_runId;
    std::uint64_t m_runGeneration = 0; // of the database m_runId was written to
};

} // namespace tarvik
