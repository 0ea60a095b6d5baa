#include "trainer/MemoryModel.h"

#include <algorithm>

namespace tarvik {

std::optional<Grade> MemoryModel::Record(const KindAnswer &answer)
{
    if (!HandKind::IsValidId(answer.kind))
        return std::nullopt;
    const Grade grade = m_grader.GradeOf(answer.right, answer.answerMs);
    MemoryState &state = m_states[std::size_t(answer.kind)];
    state = Fsrs::Apply(state, grade, answer.atMs);
    m_grader.Record(answer.right, answer.answerMs);
    ++m_gradeCounts[std::size_t(int(grade) - 1)];
    return grade;
}

void MemoryModel::Rebuild(std::span<const KindAnswer> rows)
{
    Clear();
    for (const KindAnswer &row : rows)
        Record(row);
}

void MemoryModel::Clear()
{
    m_states = {};
    m_grader.Clear();
    m_gradeCounts = {};
}

double MemoryModel::Retrievability(HandKind kind, std::int64_t nowMs) const
{
    const MemoryState &state = State(kind);
    if (!state.seen)
        return 0;
    const std::int64_t elapsedMs = std::max<std::int64_t>(0, nowMs - state.lastMs);
    return Fsrs::Retrievability(double(elapsedMs) / double(Fsrs::MsPerDay), state.stability);
}

} // namespace tarvik
