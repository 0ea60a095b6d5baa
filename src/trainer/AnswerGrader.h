#pragma once

#include "trainer/Fsrs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarvik {

// Turns right or wrong and the answer time into an FSRS grade: how fast a
// right answer came, beside the player's usual speed, stands in for how
// easily the group was recalled. The usual speed is the median of the last
// 100 valid right-answer times over all kinds; only answers before the one
// graded count, so a rebuild from history grades exactly as the live drill did.
// A time too short to have read the cards, or too long to have been spent
// on the hand, says nothing of speed: such a right answer is Good and its
// time stays out of the median.
class AnswerGrader {
public:
    // Right answers at most this share of the median are Easy...
    static constexpr double EasyFactor = 0.6;
    // ... and at least this share Hard. Tune these two on the logged shares.
    static constexpr double HardFactor = 1.75;
    static constexpr int Window = 100;
    // Fewer earlier times than this give no usable median yet.
    static constexpr int MinTimes = 20;
    // Shorter than this, the cards cannot have been read: a key pressed
    // ahead, or held down.
    static constexpr int MinValidMs = 200;
    // Longer than this, the player was away rather than thinking.
    static constexpr int MaxValidMs = 60'000;

    static constexpr bool IsValidTime(int answerMs) { return answerMs >= MinValidMs && answerMs <= MaxValidMs; }

    // The grade of an answer, from the times recorded before it.
    Grade GradeOf(bool right, int answerMs) const;
    // Adds the answer's time to the window when it was right and valid.
    void Record(bool right, int answerMs);
    // The median the grades are measured against, once there is one.
    std::optional<double> ReferenceMs() const;
    void Clear();

    // The times in the window, oldest first: all a grader knows, so that a
    // kept copy of the memory can bring it back with Restore().
    std::vector<int> RecentTimes() const;
    // Starts over from these times, oldest first, as if they had just been
    // recorded. False, and the grader untouched, for more than Window times
    // or one that Record() would not keep.
    bool Restore(std::span<const int> times);

private:
    void Add(int ms);
    void Remove(int ms);
    void FindMiddle();
    // The nearest time in the window above or below ms; -1 if none.
    int NextPresent(int ms) const;
    int PreviousPresent(int ms) const;

    // The window in order of arrival, to know which time leaves next.
    std::array<int, Window> m_arrivals{};
    int m_count = 0;
    int m_oldest = 0;
    // The window by value: a count per millisecond and a bit per non-zero
    // count. A rebuild records a time per answer, a million at start-up:
    // this way a time comes and goes without moving the others, and the
    // median moves by a rank at most, to a neighbour one bit scan away.
    std::array<std::uint8_t, MaxValidMs + 1> m_counts{};
    std::array<std::uint64_t, (MaxValidMs + 64) / 64> m_present{};
    // The lower median, (m_count - 1) / 2 in rank, and how many are below it.
    int m_middle = 0;
    int m_belowMiddle = 0;
    // Worked out once per recorded time rather than once per grade.
    double m_easyMs = 0;
    double m_hardMs = 0;
};

} // namespace tarvik
