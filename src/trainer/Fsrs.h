#pragma once

#include <array>
#include <cstdint>

namespace tarvik {

// The four FSRS grades.
enum class Grade : std::uint8_t { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// What the scheduler knows of one hand kind.
struct MemoryState {
    bool seen = false;
    double stability = 0;   // days for recall to fall from 1 to 0.9
    double difficulty = 0;  // 1 to 10
    std::int64_t lastMs = 0; // UTC time of the last scored answer
    // The player's day of the latest answer (PlayerDay()): the next day's
    // first answer counts whole days from it.
    std::int64_t lastDay = 0;

    friend constexpr bool operator==(const MemoryState &, const MemoryState &) = default;
};

// The FSRS-6 memory model, written from the published formulas, with the 21
// default weights of fsrs-rs v4.0.0 (src/inference.rs): a forgetting curve
// whose decay is w20, and a same-day rule damped by S^-w19 that never lowers
// stability for Good or Easy. Never mix these formulas with FSRS-5's 19
// weights. The weights are handed in, so that fitted ones can follow.
//
// Only the formulas live here; which rule an answer gets (the first ever, a
// day's first, a later one that day) is the caller's to decide.
class Fsrs {
public:
    using Weights = std::array<double, 21>;
    static constexpr Weights DefaultWeights = {
        0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
        1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
    };
    // The form of the formulas. Stored, with the weights, beside any cached
    // state: a change of either must rebuild the cache from history.
    static constexpr int Version = 6;

    // fsrs-rs's bounds for stability (its FSRS-6 floor is 0.001).
    static constexpr double MinStability = 0.001;
    static constexpr double MaxStability = 36500;
    static constexpr std::int64_t MsPerDay = 86'400'000;

    // Weights the formulas can run on: all finite, the initial stabilities
    // and the decay above zero (a zero decay divides by zero).
    static bool AreUsable(const Weights &weights);

    // Throws std::invalid_argument for weights that are not usable.
    explicit Fsrs(const Weights &weights = DefaultWeights);

    const Weights &UsedWeights() const { return m_w; }

    // Recall probability after `days` at stability S: (1 + F t / S)^-w20,
    // F chosen so that R(S, S) = 0.9.
    double Retrievability(double days, double stability) const;
    // Days until recall falls to `retention`.
    double Interval(double retention, double stability) const;

    double InitialStability(Grade grade) const;
    // Clamped to [1, 10]; the mean reversion uses the unclamped Easy value.
    double InitialDifficulty(Grade grade) const;

    // The state after the first answer ever (times are the caller's).
    MemoryState First(Grade grade) const;
    // After a day's first answer, `days` whole days (at least 1) after the
    // last: success or lapse, with the Hard penalty and Easy bonus.
    MemoryState NextDay(const MemoryState &state, Grade grade, std::int64_t days) const;
    // After another answer on the same day.
    MemoryState SameDay(const MemoryState &state, Grade grade) const;

private:
    double NextDifficulty(double d, Grade grade) const;

    Weights m_w;
    // Everything that depends on the weights alone, worked out once: a
    // rebuild applies the formulas to every answer ever given.
    double m_decay;
    double m_factor;
    double m_easyDifficultyTarget;
    double m_growth;
    double m_lapseCap;
    std::array<double, 5> m_sameDay{}; // by grade
};

} // namespace tarvik
