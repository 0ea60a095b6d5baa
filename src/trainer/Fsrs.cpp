#include "trainer/Fsrs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvik {

namespace {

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

} // namespace

bool Fsrs::AreUsable(const Weights &weights)
{
    if (!std::all_of(weights.begin(), weights.end(), [](double w) { return std::isfinite(w); }))
        return false;
    return weights[0] > 0 && weights[1] > 0 && weights[2] > 0 && weights[3] > 0 && weights[20] > 0;
}

Fsrs::Fsrs(const Weights &weights)
    : m_w(weights)
{
    if (!AreUsable(weights))
        throw std::invalid_argument("FSRS weights not usable");
    m_decay = -m_w[20];
    m_factor = std::pow(0.9, 1 / m_decay) - 1;
    // Not clamped: with the defaults it is -4.77, and the pull toward it is
    // what the weights were fitted with.
    m_easyDifficultyTarget = m_w[4] - std::exp(m_w[5] * 3) + 1;
    m_growth = std::exp(m_w[8]);
    m_lapseCap = std::exp(m_w[17] * m_w[18]);
    for (int g = 1; g <= 4; ++g)
        m_sameDay[std::size_t(g)] = std::exp(m_w[17] * (g - 3 + m_w[18]));
}

double Fsrs::Retrievability(double days, double stability) const
{
    return std::pow(1 + m_factor * days / stability, m_decay);
}

double Fsrs::Interval(double retention, double stability) const
{
    return stability / m_factor * (std::pow(retention, 1 / m_decay) - 1);
}

double Fsrs::InitialStability(Grade grade) const
{
    return ClampStability(m_w[std::size_t(G(grade) - 1)]);
}

double Fsrs::InitialDifficulty(Grade grade) const
{
    return ClampDifficulty(m_w[4] - std::exp(m_w[5] * (G(grade) - 1)) + 1);
}

double Fsrs::NextDifficulty(double d, Grade grade) const
{
    // Linear damping: steps shrink as D nears 10; then mean reversion.
    const double delta = -m_w[6] * (G(grade) - 3);
    const double damped = d + delta * (10 - d) / 9;
    return ClampDifficulty(m_w[7] * m_easyDifficultyTarget + (1 - m_w[7]) * damped);
}

MemoryState Fsrs::First(Grade grade) const
{
    MemoryState next;
    next.seen = true;
    next.stability = InitialStability(grade);
    next.difficulty = InitialDifficulty(grade);
    return next;
}

MemoryState Fsrs::NextDay(const MemoryState &state, Grade grade, std::int64_t days) const
{
    const double s = state.stability;
    const double d = state.difficulty; // the old D, for stability
    const double r = Retrievability(double(days), s);
    double stability = 0;
    if (grade == Grade::Again) {
        const double forgot =
            m_w[11] * std::pow(d, -m_w[12]) * (std::pow(s + 1, m_w[13]) - 1) * std::exp(m_w[14] * (1 - r));
        // A lapse keeps less than the same-day rule would.
        stability = std::min(forgot, s / m_lapseCap);
    } else {
        const double hard = grade == Grade::Hard ? m_w[15] : 1.0;
        const double easy = grade == Grade::Easy ? m_w[16] : 1.0;
        stability = s * (1 + m_growth * (11 - d) * std::pow(s, -m_w[9]) * (std::exp(m_w[10] * (1 - r)) - 1) *
                                 hard * easy);
    }
    MemoryState next = state;
    next.stability = ClampStability(stability);
    next.difficulty = NextDifficulty(d, grade);
    return next;
}

MemoryState Fsrs::SameDay(const MemoryState &state, Grade grade) const
{
    const double s = state.stability;
    double factor = m_sameDay[std::size_t(G(grade))] * std::pow(s, -m_w[19]);
    // Recalled again within the day: never less stable for it.
    if (grade >= Grade::Good)
        factor = std::max(factor, 1.0);
    MemoryState next = state;
    next.stability = ClampStability(s * factor);
    next.difficulty = NextDifficulty(state.difficulty, grade);
    return next;
}

} // namespace tarvik
