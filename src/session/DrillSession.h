#pragma once

// The session: what one answer does besides the score.
//
//   window ──Answer(n)──> DrillSession ──SubmitAnswer──> Trainer (score, verdict, error rows)
//                              │
//                              ├── History::Record(the answer's AnswerRecord)
//                              └── MemoryModel::Record, MemoryKeeper (snapshots)
//
// The window shows the trainer's state, lets the verdict be seen, then asks
// for the next deal. Nothing here knows a widget; the command line uses it
// without a window.

#include "session/MemoryKeeper.h"
#include "trainer/MemoryModel.h"
#include "trainer/Trainer.h"

#include <optional>
#include <vector>

namespace tarvik {

class History;

class DrillSession {
public:
    // The chart, the random source and the clock must outlive the session.
    DrillSession(const HandChart &chart, RandomSource &random, const Clock &clock = SystemClock::Instance());
    ~DrillSession();
    DrillSession(const DrillSession &) = delete;
    DrillSession &operator=(const DrillSession &) = delete;

    Trainer &Drill() { return m_trainer; }
    const Trainer &Drill() const { return m_trainer; }
    const HandChart &Chart() const { return m_trainer.Chart(); }
    const DrillState &State() const { return m_trainer.State(); }
    const Clock &Time() const { return m_clock; }
    // The source the drill deals from; the cards reseed it as they are made.
    RandomSource &Random() { return m_random; }

    // Scores the answer against the hand on the table, keeps it in the
    // history (or holds it until a history is attached) and in the memory of
    // the chart's kinds. The hand stays until Deal().
    AnswerOutcome Answer(int answer);
    std::optional<AnswerOutcome> KeypadAnswer(int digit);
    DealResult Deal() { return m_trainer.DealHand(); }
    void SetDealingMode(DealingMode mode) { m_trainer.SetDealingMode(mode); }

    // Where answers are kept from now on; the memory is restored from it
    // and the answers given meanwhile are written to it. Null: none.
    void AttachHistory(History *history);
    History *AttachedHistory() const { return m_history; }
    // Answers given and not yet written, for want of a history.
    const std::vector<AnswerRecord> &HeldAnswers() const { return m_held; }
    // The history was emptied: the memory goes too.
    void HistoryCleared();
    // Saves the memory's snapshot; at the end of a run.
    void Close();

    const MemoryModel &Memory() const { return m_memory; }

private:
    void Keep(const AnswerRecord &record);

    RandomSource &m_random;
    const Clock &m_clock;
    MemoryModel m_memory;
    MemoryKeeper m_keeper;
    Trainer m_trainer;
    History *m_history = nullptr;
    std::vector<AnswerRecord> m_held;
};

} // namespace tarvik
