#pragma once

#include "trainer/Combo.h"

#include <array>
#include <cstdint>

namespace tarvik {

// A share of the time, in ten-thousandths: 10000 is always, 2500 a quarter.
// Whole units, so that a share written out and read back is the same share.
using Share = std::uint16_t;
inline constexpr Share FullShare = 10000;

// A weight for every combination: how often each one is in the range, from
// never (0) to always (FullShare). What range notation ("AKs:0.5, TT+")
// reads into and is written from.
class WeightedRange {
public:
    Share Weight(Combo combo) const { return m_weights[std::size_t(combo.Id())]; }
    // Weights above FullShare are taken as FullShare.
    void SetWeight(Combo combo, Share weight);
    void SetKind(HandKind kind, Share weight);

    // Combinations with a weight above 0.
    int ComboCount() const;
    // The combinations, each counted by its weight: 1 for FullShare.
    double WeightedCount() const;
    bool IsEmpty() const { return ComboCount() == 0; }

    // Every combination at full weight.
    static WeightedRange All();

    friend bool operator==(const WeightedRange &, const WeightedRange &) = default;

private:
    std::array<Share, Combo::Count> m_weights{};
};

} // namespace tarvik
