#pragma once

#include "trainer/PlayingCard.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarvik {

using GroupRow = std::array<std::uint8_t, 13>;

// The group (1 to 8, 0 for none) of every starting hand. Rows and columns run
// A, K, Q, J, T, 9 ... 2. The diagonal holds the pairs; right of it, the suited
// hand reads along the row of its higher rank; left of it, the offsuit hand
// reads along the row of its lower rank.
inline constexpr std::array<GroupRow, 13> GroupTable = {{
    //A  K  Q  J  T  9  8  7  6  5  4  3  2
    {1, 1, 2, 2, 3, 5, 5, 5, 5, 5, 5, 5, 5}, // A
    {2, 1, 2, 3, 4, 6, 7, 7, 7, 7, 7, 7, 7}, // K
    {3, 4, 1, 3, 4, 5, 7, 0, 0, 0, 0, 0, 0}, // Q
    {4, 5, 5, 1, 3, 4, 6, 8, 0, 0, 0, 0, 0}, // J
    {6, 6, 6, 5, 2, 4, 5, 0, 0, 0, 0, 0, 0}, // T
    {8, 8, 8, 7, 7, 3, 4, 5, 8, 0, 0, 0, 0}, // 9
    {0, 0, 0, 8, 8, 7, 4, 5, 6, 8, 0, 0, 0}, // 8
    {0, 0, 0, 0, 0, 0, 8, 5, 5, 7, 8, 0, 0}, // 7
    {0, 0, 0, 0, 0, 0, 0, 8, 6, 5, 7, 0, 0}, // 6
    {0, 0, 0, 0, 0, 0, 0, 0, 8, 6, 6, 8, 0}, // 5
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 7, 7, 8}, // 4
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8}, // 3
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, // 2
}};

// The row (and column) of a card value in GroupTable: the Ace first, the two last.
constexpr int RankIndex(CardValue value)
{
    return value == 1 ? 0 : 14 - value;
}

// The card value of a row (or column) of GroupTable.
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

// The group of a hand; the order of the two cards does not matter.
constexpr int HandGroup(const PlayingCard &first, const PlayingCard &second)
{
    const int a = RankIndex(first.value);
    const int b = RankIndex(second.value);
    const int high = a < b ? a : b;
    const int low = a < b ? b : a;
    if (first.suit == second.suit)
        return GroupTable[high][low];
    return GroupTable[low][high];
}

// The hand as the error table writes it: both rank letters in the order dealt,
// then "s" when the suits are equal ("7As", "KA", "TT").
std::string HandText(const PlayingCard &first, const PlayingCard &second);

} // namespace tarvik
