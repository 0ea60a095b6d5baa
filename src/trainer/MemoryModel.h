#pragma once

#include "trainer/AnswerGrader.h"
#include "trainer/AnswerRecord.h"
#include "trainer/Fsrs.h"
#include "trainer/HandKind.h"
#include "trainer/PlayerDay.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// Which FSRS rule an answer got.
enum class MemoryStep : std::uint8_t {
    First,   // the kind's first answer ever
    NextDay, // its first answer on a later player day: the long-term update
    SameDay, // another answer on a day it was already answered
};

// What recording one answer did to its kind's memory.
struct MemoryUpdate {
    Grade grade; // the grade the memory got
    MemoryStep step;

    friend constexpr bool operator==(const MemoryUpdate &, const MemoryUpdate &) = default;
};

// What the player remembers of each of the 169 kinds, under FSRS-6 (Fsrs).
// History is the truth and these states are derived from it: the live drill
// and a rebuild both go through Record(), so they agree to the bit.
//
// A drill is not a deck: it asks the same kind many times a day. So days are
// the player's days (PlayerDay()), each kind's first answer on a day gets the
// long-term update and later ones that day the same-day rule with the grade
// capped at Good; an answer after its hand was looked up is Again; a second
// answer to the same shown hand changes nothing.
class MemoryModel {
public:
    // What the states are derived under; a snapshot made under others is
    // refused.
    struct Parameters {
        Fsrs::Weights weights = Fsrs::DefaultWeights;
        int dayStartHour = DefaultDayStartHour; // 0 to 23

        friend bool operator==(const Parameters &, const Parameters &) = default;
    };

    MemoryModel() : MemoryModel(Parameters{}) {}
    // Throws std::invalid_argument for unusable weights or an hour outside 0-23.
    explicit MemoryModel(const Parameters &parameters);

    const Parameters &UsedParameters() const { return m_parameters; }
    const Fsrs &Scheduler() const { return m_fsrs; }

    // Grades the answer against the earlier ones and updates its kind.
    // Nothing for a repeated answer and for a row that names no hand or a
    // UTC offset of a day or more.
    std::optional<MemoryUpdate> Record(const AnswerRecord &answer);
    // Forgets everything, then records the rows, oldest first.
    void Rebuild(std::span<const AnswerRecord> rows);
    void Clear();

    const MemoryState &State(HandKind kind) const { return m_states[std::size_t(kind.Id())]; }
    // For a cache of states kept beside history.
    void SetState(HandKind kind, const MemoryState &state) { m_states[std::size_t(kind.Id())] = state; }

    // Recall probability now, with fractional days, so that kinds answered
    // today still rank apart; 0 for a kind never seen.
    double RecallNow(HandKind kind, std::int64_t nowMs) const;
    // When recall is due to fall to 90 %; none for a kind never seen.
    std::optional<std::int64_t> DueAtMs(HandKind kind) const;

    const AnswerGrader &Grader() const { return m_grader; }
    // How many answers the memory took with each grade, Again first (after
    // the same-day cap and the looked-up rule).
    const std::array<long long, 4> &GradeCounts() const { return m_gradeCounts; }

    // The whole state as text, for a copy kept beside history that spares
    // the next start replaying every answer. Restoring it gives the same
    // states to the bit, the same grader and the same counts.
    std::string Text() const;
    // Takes back a state from Text(). False, and the model untouched, for a
    // text of another form, made under another model, other weights, another
    // day start or other grading constants, or damaged: the caller then
    // rebuilds from history.
    bool Restore(std::string_view text);
    // The form of Text(); a change to it must change this.
    static constexpr int TextVersion = 2;

private:
    Parameters m_parameters;
    Fsrs m_fsrs;
    std::array<MemoryState, HandKind::Count> m_states{};
    AnswerGrader m_grader;
    std::array<long long, 4> m_gradeCounts{};
};

} // namespace tarvik
