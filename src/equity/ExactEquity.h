#pragma once

#include "equity/ShowdownTally.h"
#include "trainer/Combo.h"
#include "trainer/WeightedRange.h"

namespace tarvik {

// Every board of the 48 other cards (1,712,304), each counted once; empty
// when the hands share a card.
ShowdownTally EquityAgainstHand(Combo hero, Combo villain);

// Every board of the 50 cards besides hero's, with every combination of the
// range that shares no card with hero or the board, each counted by its
// weight (FullShare for always): a board that holds one of a combination's
// cards leaves that combination out, as at a real table. Empty when no
// combination of the range is left beside hero. The boards are shared among
// `threads` threads (1 or more).
ShowdownTally EquityAgainstRange(Combo hero, const WeightedRange &range, int threads = 1);

// Against one random hand: every one of the 1,225 hands beside hero's,
// alike, each counted once a board (so win + tie + loss is 2,118,760 boards
// times 990 hands).
ShowdownTally EquityAgainstRandomHand(Combo hero, int threads = 2);

} // namespace tarvik
