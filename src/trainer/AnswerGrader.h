#pragma once

#include "trainer/Fsrs.h"

#include <array>
#include <optional>

namespace tarvik {

// Turns right or wrong and the answer time into an FSRS grade: how fast a
// right answer came, beside the player's usual speed, stands in for how
// easily the group was recalled. The usual speed is the median of the last
// 100 valid right-answer times over all kinds; only answers before the one
// graded count, so a rebuild from history grades exactly as the live drill did.
class AnswerGrader {
public:
    // Right answers at most this share of the median are Easy...
    static constexpr double EasyFactor = 0.6;
    // ... and at least this share Hard. Tune these two on the logged shares.
    static constexpr double HardFactor = 1.75;
    static constexpr int Window = 100;
    // Fewer earlier times than this give no usable median yet.
    static constexpr int MinTimes = 20;
    // Longer than this, the player was away rather than thinking.
    static constexpr int MaxValidMs = 60'000;

    static constexpr bool IsValidTime(int answerMs) { return answerMs > 0 && answerMs <= MaxValidMs; }

    // The grade of an answer, from the times recorded before it.
    Grade GradeOf(bool right, int answerMs) const;
    // Adds the answer's time to the window when it was right and valid.
    void Record(bool right, int answerMs);
    // The median the grades are measured against, once there is one.
    std::optional<double> ReferenceMs() const;
    void Clear();

private:
    // The window twice over: in arrival order, to know which time leaves
    // next, and sorted, so that the median costs nothing to read.
    std::array<int, Window> m_arrivals{};
    std::array<int, Window> m_sorted{};
    int m_count = 0;
    int m_oldest = 0;
};

} // namespace tarvik
