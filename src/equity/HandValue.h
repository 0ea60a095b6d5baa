#pragma once

#include <cstdint>

namespace tarvik {

// What the best five cards of a hand make, the weakest first.
enum class HandCategory : std::uint8_t {
    HighCard,
    OnePair,
    TwoPair,
    ThreeOfAKind,
    Straight,
    Flush,
    FullHouse,
    FourOfAKind,
    StraightFlush,
};
inline constexpr int HandCategoryCount = 9;

// The strength of a hand of five to seven cards: of two hands the greater
// value wins and equal values split the pot. The category sits above the
// hand's place among the hands of its category (0 the weakest), so one
// integer comparison orders any two hands.
using HandValue = std::uint16_t;
inline constexpr int HandPlaceBits = 12;

constexpr HandCategory CategoryOf(HandValue value)
{
    return HandCategory(value >> HandPlaceBits);
}

constexpr HandValue MakeHandValue(HandCategory category, int place)
{
    return HandValue((int(category) << HandPlaceBits) | place);
}

} // namespace tarvik
