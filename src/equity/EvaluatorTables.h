#pragma once

#include "equity/HandValue.h"

#include <cstdint>

// The evaluator's tables, written at build time by
// tarvik_evaluator_table_maker (EvaluatorTableMaker.cpp) and read by
// PokerHand. A hand is kept as two words:
//
//   key        bits 0-31 the sum of its cards' rank keys, which is distinct
//              for every multiset of up to seven ranks (four of a rank at
//              most); bits 48-63 four 4-bit counts, one per suit
//   suitRanks  16 bits per suit, one bit per rank held in that suit
//
// A hand with five cards of a suit is valued by that suit's ranks alone
// (FlushValues): with five of a suit among seven cards, four of a kind and a
// full house are impossible. Any other hand is valued by its key sum, through
// a displacement table: the sum's high bits pick a row, the row's offset plus
// the low bits a place in RankValues, so that the 73,775 multisets of five,
// six and seven ranks, whose sums reach 37 million, share some 177,000
// places (350 KB, which the processor's second-level cache holds).
namespace tarvik::evaluator {

// A card's index is CardIndex's: 4 * (Ace 0, King 1 ... Two 12) + suit.
extern const std::uint64_t CardKeys[52];
extern const std::uint64_t CardSuitRanks[52];

inline constexpr int SuitCountShift = 48;
// A suit's count plus 3 reaches 8, its top bit, at five cards.
inline constexpr std::uint64_t FlushBias = std::uint64_t(0x3333) << SuitCountShift;
inline constexpr std::uint64_t FlushBits = std::uint64_t(0x8888) << SuitCountShift;

inline constexpr int RankColumnBits = 11;
inline constexpr std::uint32_t RankColumnMask = (1u << RankColumnBits) - 1;
extern const std::uint32_t RankRowOffsets[];
extern const HandValue RankValues[];

// By the 13-bit set of a suit's ranks (bit 0 the Two).
extern const HandValue FlushValues[8192];

// The 6,175 multisets of five ranks (a board's ranks) numbered from 0, by
// their place in RankValues; NoBoardRanks elsewhere.
inline constexpr int BoardRankCount = 6175;
inline constexpr std::uint16_t NoBoardRanks = 0xFFFF;
extern const std::uint16_t BoardRankIds[];

inline std::uint32_t RankSlotIn(const std::uint32_t *rowOffsets, std::uint32_t keySum)
{
    return rowOffsets[keySum >> RankColumnBits] + (keySum & RankColumnMask);
}

inline std::uint32_t RankSlot(std::uint32_t keySum)
{
    return RankSlotIn(RankRowOffsets, keySum);
}

} // namespace tarvik::evaluator
