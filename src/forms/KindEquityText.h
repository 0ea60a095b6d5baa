#pragma once

#include "trainer/HandKind.h"

#include <QString>

namespace tarvik {

// How the windows word a hand kind's equity against random hands (the
// figures come from KindEquity), so that every window says it alike.
namespace KindEquityText {

// "67.04 %": two decimals against one hand, where the figure is exact; one
// against more, where it is sampled and the second decimal would be noise.
// "unknown" where no figure is kept for that many opponents.
QString Percent(HandKind kind, int opponents);
// "Equity against one random hand: 67.04 %"
QString AgainstOneHand(HandKind kind);
// A heading line, then one line each against 1, 2, 5 and 9 random hands.
QString AgainstRandomHands(HandKind kind);
// For a name read aloud among many: "67.04 % against one hand".
QString Short(HandKind kind);

} // namespace KindEquityText

} // namespace tarvik
