#include "session/DrillSession.h"

#include "history/History.h"

namespace tarvik {

DrillSession::DrillSession(const HandChart &chart, RandomSource &random, const Clock &clock)
    : m_random(random)
    , m_clock(clock)
    , m_keeper(m_memory, chart.Id())
    , m_trainer(chart, random, clock)
{
    m_trainer.SetMemory(&m_memory);
}

DrillSession::~DrillSession() = default;

AnswerOutcome DrillSession::Answer(int answer)
{
    const AnswerOutcome outcome = m_trainer.SubmitAnswer(answer);
    Keep(outcome.record);
    return outcome;
}

std::optional<AnswerOutcome> DrillSession::KeypadAnswer(int digit)
{
    std::optional<AnswerOutcome> outcome = m_trainer.KeypadAnswer(digit);
    if (outcome)
        Keep(outcome->record);
    return outcome;
}

void DrillSession::Keep(const AnswerRecord &record)
{
    m_memory.Record(record);
    if (!m_history) {
        // A key pressed before the history opened is kept all the same.
        m_held.push_back(record);
        return;
    }
    // A fault leaves the drill going; the statistics window tells of it.
    const bool kept = m_history->Record(record);
    m_keeper.Recorded(record, kept);
}

void DrillSession::AttachHistory(History *history)
{
    m_history = history;
    m_keeper.Restore(history);
    if (!history)
        return;
    // The restored memory is the file's: the answers held meanwhile come
    // after it, in the order they were given.
    for (const AnswerRecord &record : m_held) {
        m_memory.Record(record);
        m_keeper.Recorded(record, history->Record(record));
    }
    m_held.clear();
}

void DrillSession::HistoryCleared()
{
    m_keeper.Cleared();
}

void DrillSession::Close()
{
    m_keeper.Save();
}

} // namespace tarvik
