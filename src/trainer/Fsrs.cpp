#include "trainer/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

constexpr const Fsrs::Weights &w = Fsrs::DefaultWeights;

int G(Grade grade)
{
    return int(grade);
}

double ClampStability(double s)
{
    return std::clamp(s, Fsrs::MinStability, Fsrs::MaxStability);
}

double ClampDifficulty(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

// Rebuilding a long history applies these millions of times: everything that
// depends on the weights alone is worked out once.
struct Constants {
    double easyDifficulty = Fsrs::InitialDifficulty(Grade::Easy);
    double growth = std::exp(w[8]);
    double lapseCap = std::exp(w[17] * w[18]);
    std::array<double, 5> sameDay{}; // by grade

    Constants()
    {
        for (int g = 1; g <= 4; ++g)
            sameDay[std::size_t(g)] = std::exp(w[17] * (g - 3 + w[18]));
    }
};

const Constants &Precomputed()
{
    static const Constants constants;
    return constants;
}

double NextDifficulty(double d, Grade grade)
{
    const double delta = -w[6] * (G(grade) - 3);
    const double damped = d + delta * (10 - d) / 9;
    return ClampDifficulty(w[7] * Precomputed().easyDifficulty + (1 - w[7]) * damped);
}

double StabilityAfterRecall(double s, double d, double r, Grade grade)
{
    const double hard = grade == Grade::Hard ? w[15] : 1.0;
    const double easy = grade == Grade::Easy ? w[16] : 1.0;
    return s * (1 + Precomputed().growth * (11 - d) * std::pow(s, -w[9]) *
                        (std::exp(w[10] * (1 - r)) - 1) * hard * easy);
}

double StabilityAfterLapse(double s, double d, double r)
{
    const double forgot =
        w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r));
    // A lapse never raises stability.
    return std::min(forgot, s / Precomputed().lapseCap);
}

} // namespace

double Fsrs::Retrievability(double days, double stability)
{
    // Decay is -0.5: a square root is exact and much cheaper than pow.
    return 1 / std::sqrt(1 + Factor * days / stability);
}

double Fsrs::Interval(double retention, double stability)
{
    return stability / Factor * (std::pow(retention, 1 / Decay) - 1);
}

double Fsrs::InitialStability(Grade grade)
{
    return w[std::size_t(G(grade) - 1)];
}

double Fsrs::InitialDifficulty(Grade grade)
{
    return ClampDifficulty(w[4] - std::exp(w[5] * (G(grade) - 1)) + 1);
}

MemoryState Fsrs::Apply(const MemoryState &state, Grade grade, std::int64_t nowMs)
{
    MemoryState next;
    next.seen = true;
    next.lastMs = nowMs;
    if (!state.seen) {
        next.stability = ClampStability(InitialStability(grade));
        next.difficulty = InitialDifficulty(grade);
        return next;
    }

    // A clock that went backwards counts as the same day. The 24-hour rule
    // needs no time zone, so a rebuild anywhere gives the same states.
    const std::int64_t elapsedMs = std::max<std::int64_t>(0, nowMs - state.lastMs);
    if (elapsedMs < MsPerDay) {
        next.stability = ClampStability(state.stability * Precomputed().sameDay[std::size_t(G(grade))]);
    } else {
        // Whole days, as the weights were fitted.
        const double r = Retrievability(double(elapsedMs / MsPerDay), state.stability);
        next.stability = ClampStability(grade == Grade::Again
                                            ? StabilityAfterLapse(state.stability, state.difficulty, r)
                                            : StabilityAfterRecall(state.stability, state.difficulty, r, grade));
    }
    next.difficulty = NextDifficulty(state.difficulty, grade);
    return next;
}

} // namespace tarvik
