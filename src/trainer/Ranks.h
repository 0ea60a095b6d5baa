#pragma once

#include "trainer/PlayingCard.h"

#include <string>

namespace tarvik {

// The row (and column) of a card value in the 13 x 13 hand grids: the Ace
// first, the two last.
constexpr int RankIndex(CardValue value)
{
    return value == 1 ? 0 : 14 - value;
}

// The card value of a row (or column) of the hand grids.
constexpr CardValue ValueOfRankIndex(int index)
{
    return CardValue(index == 0 ? 1 : 14 - index);
}

// The letter of a rank in hand notation: "A", "2" to "9", "T", "J", "Q", "K".
constexpr char RankLetter(CardValue value)
{
    constexpr char kLetters[] = "?A23456789TJQK";
    return value <= 13 ? kLetters[value] : '?';
}

// The hand as the error table writes it: both rank letters in the order dealt,
// then "s" when the suits are equal ("7As", "KA", "TT").
std::string HandText(const PlayingCard &first, const PlayingCard &second);

} // namespace tarvik
