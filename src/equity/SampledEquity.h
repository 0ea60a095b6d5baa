#pragma once

#include "equity/HandValue.h"
#include "trainer/Combo.h"
#include "trainer/WeightedRange.h"

#include <cstdint>
#include <random>
#include <span>

namespace tarvik {

// The share of the pot a hand takes at one showdown: all of it when it
// alone is best, an equal part when it ties with others for best, nothing
// when beaten.
inline double PotShare(HandValue hand, std::span<const HandValue> others)
{
    int tied = 0;
    for (HandValue other : others) {
        if (other > hand)
            return 0.0;
        tied += other == hand;
    }
    return 1.0 / (1 + tied);
}

// An estimate from random deals.
struct SampledEquity {
    // The mean share of the pot, and the standard error of that mean.
    double equity = 0;
    double standardError = 0;
    // The shares of deals won alone and of deals split.
    double win = 0;
    double tie = 0;
    std::uint64_t deals = 0;
};

// Monte Carlo against `opponents` random hands (1 to 9; otherwise no deals):
// `deals` times, the opponents' cards and the board are drawn from the
// cards besides hero's with `engine`, so that one seed always gives the same
// estimate.
SampledEquity SampleEquityAgainstRandomHands(Combo hero, int opponents, std::uint64_t deals,
                                             std::mt19937_64 &engine);

// Monte Carlo against a weighted range: each deal draws a combination of
// the range by its weight (those sharing a card with hero left out), then a
// board of the other 48 cards. Estimates what EquityAgainstRange counts
// exactly; with a share of 0, 1/2 or 1 a deal the standard error is at most
// 0.5 / sqrt(deals). No deals when the range has nothing beside hero.
SampledEquity SampleEquityAgainstRange(Combo hero, const WeightedRange &range, std::uint64_t deals,
                                       std::mt19937_64 &engine);

} // namespace tarvik
