#pragma once

#include "trainer/AnswerGrader.h"
#include "trainer/Fsrs.h"
#include "trainer/HandKind.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// One scored answer, as history keeps it.
struct KindAnswer {
    std::int64_t atMs = 0; // UTC time the answer was scored
    int kind = 0;          // HandKind id
    bool right = false;
    int answerMs = 0;      // from the hand being shown to the answer; 0 if unknown

    friend constexpr bool operator==(const KindAnswer &, const KindAnswer &) = default;
};

// What the player remembers of each of the 169 kinds, under FSRS-5. History
// is the truth and these states are derived from it: the live drill and a
// rebuild both go through Record(), so they agree to the bit.
class MemoryModel {
public:
    // Grades the answer against the earlier ones and updates its kind.
    // Nothing happens to a row whose kind is not a valid id.
    std::optional<Grade> Record(const KindAnswer &answer);
    // Forgets everything, then records the rows, oldest first.
    void Rebuild(std::span<const KindAnswer> rows);
    void Clear();

    const MemoryState &State(HandKind kind) const { return m_states[std::size_t(kind.Id())]; }
    // For a cache of states kept beside history.
    void SetState(HandKind kind, const MemoryState &state) { m_states[std::size_t(kind.Id())] = state; }

    // Recall probability now, with fractional days, so that kinds answered
    // today still rank apart; 0 for a kind never seen.
    double Retrievability(HandKind kind, std::int64_t nowMs) const;

    const AnswerGrader &Grader() const { return m_grader; }
    // How many answers got each grade, Again first: the shares to tune the
    // grader's factors on.
    const std::array<long long, 4> &GradeCounts() const { return m_gradeCounts; }

    // The whole state as text, for a copy kept beside history that spares
    // the next start replaying every answer. Restoring it gives the same
    // states to the bit, the same grader and the same counts.
    std::string Text() const;
    // Takes back a state from Text(). False, and the model untouched, for a
    // text of another form, made under other FSRS parameters or grading
    // factors, or damaged: the caller then rebuilds from history.
    bool Restore(std::string_view text);
    // The form of Text(); a change to it must change this.
    static constexpr int TextVersion = 1;

private:
    std::array<MemoryState, HandKind::Count> m_states{};
    AnswerGrader m_grader;
    std::array<long long, 4> m_gradeCounts{};
};

} // namespace tarvik
