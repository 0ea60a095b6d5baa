#pragma once

#include <cstdint>

namespace tarvik {

// A card's value: 1 is the Ace, 2 to 10 the number cards, 11 Jack, 12 Queen, 13 King.
using CardValue = std::uint8_t;

enum CardSuit : std::uint8_t { Spades, Diamonds, Clubs, Hearts };

// The twelve card-back designs.
enum BackDesign : std::uint8_t {
    Standard1, Standard2, Fishes1, Fishes2, Beach, Leaves1,
    Leaves2, Robot, Roses, Shell, Castle, Hand,
};
inline constexpr int BackDesignCount = 12;

// A colour as 24-bit BBGGRR: blue in the high byte, red in the low byte.
using ColorValue = std::uint32_t;

inline constexpr ColorValue clBlack = 0x000000;
inline constexpr ColorValue clWhite = 0xFFFFFF;
inline constexpr ColorValue clBlue = 0xFF0000;
inline constexpr ColorValue clGreen = 0x008000;
inline constexpr ColorValue clRed = 0x0000FF;
// The system colours as a standard desktop scheme gives them.
inline constexpr ColorValue clWindowText = 0x000000;
inline constexpr ColorValue clBtnFace = 0xF0F0F0;

constexpr int RedOf(ColorValue c) { return int(c & 0xFF); }
constexpr int GreenOf(ColorValue c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorValue c) { return int((c >> 16) & 0xFF); }

} // namespace tarvik
