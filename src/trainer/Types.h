#pragma once

#include <cstdint>

namespace tarvik {

// A card's value: 1 is the Ace, 2 to 10 the number cards, 11 Jack, 12 Queen, 13 King.
using TCardValue = std::uint8_t;

enum TCardSuit : std::uint8_t { Spades, Diamonds, Clubs, Hearts };

// The twelve card-back designs.
enum TDecks : std::uint8_t {
    Standard1, Standard2, Fishes1, Fishes2, Beach, Leaves1,
    Leaves2, Robot, Roses, Shell, Castle, Hand,
};
inline constexpr int DeckCount = 12;

// A colour as 24-bit BBGGRR: blue in the high byte, red in the low byte.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clRed = 0x0000FF;
// The system colours as a standard desktop scheme gives them.
inline constexpr TColor clWindowText = 0x000000;
inline constexpr TColor clBtnFace = 0xF0F0F0;

constexpr int RedOf(TColor c) { return int(c & 0xFF); }
constexpr int GreenOf(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return int((c >> 16) & 0xFF); }

} // namespace tarvik
