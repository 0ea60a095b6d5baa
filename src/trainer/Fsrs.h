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

    friend constexpr bool operator==(const MemoryState &, const MemoryState &) = default;
};

// The FSRS-5 memory model, with the 19 default weights of fsrs-rs v2.0.4
// (the same in py-fsrs 5.1.3 and ts-fsrs 4.7.1). FSRS-6 changes the decay and
// the same-day rule; never mix its weights with these formulas.
class Fsrs {
public:
    using Weights = std::array<double, 19>;
    static constexpr Weights DefaultWeights = {
        0.40255, 1.18385, 3.173,  15.69105, 7.1949,  0.5345, 1.4604,
        0.0046,  1.54575, 0.1192, 1.01925,  1.9395,  0.11,   0.29605,
        2.2698,  0.2315,  2.9898, 0.51655,  0.6621,
    };
    // Stored beside any cached state: a change of weights or formulas must
    // change it, so that the cache is rebuilt from history.
    static constexpr int ParameterVersion = 5;

    static constexpr double Decay = -0.5;
    // Chosen so that R(S, S) is exactly 0.9.
    static constexpr double Factor = 19.0 / 81.0;
    static constexpr double MinStability = 0.01;
    static constexpr double MaxStability = 36500;
    static constexpr std::int64_t MsPerDay = 86'400'000;

    // Recall probability after `days` at stability S.
    static double Retrievability(double days, double stability);
    // Days until recall falls to `retention`.
    static double Interval(double retention, double stability);

    static double InitialStability(Grade grade);
    static double InitialDifficulty(Grade grade);

    // The state after one answer of this grade at `nowMs`.
    static MemoryState Apply(const MemoryState &state, Grade grade, std::int64_t nowMs);
};

} // namespace tarvik
