#pragma once

#include "trainer/PlayingCard.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// Two cards in the order they lie on the table, left then right.
struct OrderedHand {
    PlayingCard first;
    PlayingCard second;

    friend constexpr bool operator==(const OrderedHand &, const OrderedHand &) = default;
};

// One of the 169 starting-hand kinds ("AKs", "T9o", "QQ"), named by its cell
// on the 13 x 13 hand grid: the id is 13 * row + column, pairs on the diagonal,
// suited kinds right of it on the higher rank's row, offsuit kinds left of it
// on the lower rank's row. The id is what history and the memory model store,
// so it must never change.
class HandKind {
public:
    static constexpr int Count = 169;

    // Ids outside 0..168 are the caller's fault; IsValidId() tells them apart.
    constexpr explicit HandKind(int id = 0) : m_id(id) {}
    static constexpr bool IsValidId(int id) { return id >= 0 && id < Count; }
    static constexpr HandKind AtCell(int row, int column) { return HandKind(13 * row + column); }

    // The kind of two cards, in either order. Two cards of one value are a
    // pair whatever their suits.
    static HandKind Of(const PlayingCard &first, const PlayingCard &second);
    // Reads the notation Text() writes, higher rank first; nothing for
    // anything else.
    static std::optional<HandKind> Parse(std::string_view text);

    constexpr int Id() const { return m_id; }
    constexpr int Row() const { return m_id / 13; }
    constexpr int Column() const { return m_id % 13; }
    constexpr bool IsPair() const { return Row() == Column(); }
    constexpr bool IsSuited() const { return Column() > Row(); }
    constexpr bool IsOffsuit() const { return Column() < Row(); }

    CardValue HighValue() const;
    CardValue LowValue() const;
    std::string Text() const;

    // Every ordered hand of the kind: 12 for a pair, 8 suited, 24 offsuit.
    // Ordered, because the table shows a left and a right card: drawing
    // uniformly from these is uniform over what the player sees.
    std::span<const OrderedHand> OrderedHands() const;

    friend constexpr bool operator==(HandKind, HandKind) = default;

private:
    int m_id;
};

} // namespace tarvik
