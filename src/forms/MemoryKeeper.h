#pragma once

#include "trainer/MemoryModel.h"

#include <cstdint>
#include <limits>

namespace tarvik {

class History;
struct AnswerRecord;

// Keeps the memory of the hand kinds and the answer history in step from one
// run to the next. At start it restores the memory from the snapshot kept in
// the history file and replays only the answers after it, or rebuilds it from
// every answer when no snapshot still fits. While the drill goes on it saves
// a snapshot every SnapshotEvery answers, and when told to at the end.
//
// A snapshot is saved only while the memory is exactly what a rebuild from
// the history would give: every answer of the history up to a time, in the
// history's order, and no other. An answer the history did not keep, or one
// dated no later than the one before, ends that for the run; the snapshot
// already in the file then still serves the next start.
class MemoryKeeper {
public:
    static constexpr const char *SnapshotName = "memory";
    static constexpr int SnapshotEvery = 1000;

    enum class Start { NoHistory, FromSnapshot, Rebuilt };

    explicit MemoryKeeper(MemoryModel &memory) : m_memory(memory) {}

    // Makes the memory the history's; leaves it alone for no history. The
    // history must outlive the keeper's use of it.
    Start Restore(History *history);
    // The memory has just recorded `answer`; `kept` tells whether the
    // history did too.
    void Recorded(const KindAnswer &answer, bool kept);
    // The history was emptied: the memory is emptied too.
    void Cleared();
    // Saves a snapshot of what the memory holds that the one in the file
    // does not; true when the file's snapshot is now up to date.
    bool Save();

private:
    void ReplayFrom(const AnswerRecord &answer);

    MemoryModel &m_memory;
    History *m_history = nullptr;
    // The answers the memory is made of: all of the history's up to
    // m_coversMs, m_coversAnswers of them.
    std::int64_t m_coversAnswers = 0;
    std::int64_t m_coversMs = std::numeric_limits<std::int64_t>::min();
    bool m_exact = false;
    // Answers covered since the snapshot in the file.
    std::int64_t m_unsaved = 0;
};

} // namespace tarvik
