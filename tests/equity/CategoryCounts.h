#pragma once

#include "equity/PokerHand.h"

#include <array>
#include <cstdint>

namespace tarvik::test {

using CategoryCounts = std::array<std::uint64_t, HandCategoryCount>;

// The published counts of every hand by category, high card first.
inline constexpr CategoryCounts FiveCardCounts = {
    1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 40,
};
inline constexpr CategoryCounts SevenCardCounts = {
    23294460, 58627800, 31433400, 6461620, 6180020, 4047644, 3473184, 224848, 41584,
};

// How many of all the hands of `size` cards fall in each category, each hand
// built card by card as an enumeration does.
inline CategoryCounts CountEveryHand(int size)
{
    CategoryCounts counts{};
    auto deal = [&](auto &self, PokerHand hand, int next, int left) -> void {
        if (left == 0) {
            ++counts[std::size_t(CategoryOf(hand.Value()))];
            return;
        }
        for (int card = next; card <= 52 - left; ++card)
            self(self, hand.With(card), card + 1, left - 1);
    };
    deal(deal, PokerHand(), 0, size);
    return counts;
}

} // namespace tarvik::test
