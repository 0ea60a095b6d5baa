#include "trainer/WeightedRange.h"

#include <algorithm>

namespace tarvik {

void WeightedRange::SetWeight(Combo combo, Share weight)
{
    m_weights[std::size_t(combo.Id())] = std::min(weight, FullShare);
}

void WeightedRange::SetKind(HandKind kind, Share weight)
{
    for (Combo combo : CombosOf(kind))
        SetWeight(combo, weight);
}

int WeightedRange::ComboCount() const
{
    return int(std::count_if(m_weights.begin(), m_weights.end(), [](Share w) { return w > 0; }));
}

double WeightedRange::WeightedCount() const
{
    long long total = 0;
    for (Share w : m_weights)
        total += w;
    return double(total) / FullShare;
}

WeightedRange WeightedRange::All()
{
    WeightedRange range;
    range.m_weights.fill(FullShare);
    return range;
}

} // namespace tarvik
