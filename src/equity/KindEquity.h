#pragma once

#include "trainer/HandKind.h"

#include <optional>

namespace tarvik {

// A hand kind's equity (its average share of the pot at showdown) against 1
// to 9 random opponents, all in to the river: against one, exact over every
// board and every opposing hand; against more, by Monte Carlo with a
// standard error under 0.05 %. Every combination of a kind has the same
// equity against random hands, whatever its suits. Read from a table that
// tools/equitytable computes; nothing for other numbers of opponents.
std::optional<double> KindEquity(HandKind kind, int opponents);

inline constexpr int MaxKindEquityOpponents = 9;

} // namespace tarvik
