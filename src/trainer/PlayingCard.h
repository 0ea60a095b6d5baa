#pragma once

#include "trainer/Types.h"

namespace tarvik {

// A card's value as a write stores it: below 1 becomes 1, above 13 becomes 13.
constexpr TCardValue ClampCardValue(int value)
{
    return TCardValue(value < 1 ? 1 : value > 13 ? 13 : value);
}

// One playing card of a hand.
struct TPlayingCard {
    TCardValue Value = 1;
    TCardSuit Suit = Hearts;

    void SetValue(int value) { Value = ClampCardValue(value); }

    friend constexpr bool operator==(const TPlayingCard &, const TPlayingCard &) = default;
};

// Gives the card a random suit, then a random value, from the shared source.
// The suit draw maps 0 to Hearts, 1 Clubs, 2 Spades, 3 Diamonds.
void DealRandom(TPlayingCard &card);

// False exactly when both cards have the same value and the same suit.
constexpr bool DiffersFrom(const TPlayingCard &card, const TPlayingCard &other)
{
    return card.Value != other.Value || card.Suit != other.Suit;
}

} // namespace tarvik
