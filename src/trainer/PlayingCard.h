#pragma once

#include "trainer/Types.h"

namespace tarvik {

// A card's value as a write stores it: below 1 becomes 1, above 13 becomes 13.
constexpr CardValue ClampCardValue(int value)
{
    return CardValue(value < 1 ? 1 : value > 13 ? 13 : value);
}

// One playing card of a hand.
struct PlayingCard {
    CardValue value = 1;
    CardSuit suit = Hearts;

    void SetValue(int newValue) { value = ClampCardValue(newValue); }

    friend constexpr bool operator==(const PlayingCard &, const PlayingCard &) = default;
};

class RandomSource;

// Gives the card a random suit, then a random value, from the source.
// The suit draw maps 0 to Hearts, 1 Clubs, 2 Spades, 3 Diamonds.
void DealRandom(PlayingCard &card, RandomSource &random);

// False exactly when both cards have the same value and the same suit.
constexpr bool DiffersFrom(const PlayingCard &card, const PlayingCard &other)
{
    return card.value != other.value || card.suit != other.suit;
}

} // namespace tarvik
