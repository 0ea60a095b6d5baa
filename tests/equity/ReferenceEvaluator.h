#pragma once

#include "trainer/Combo.h"

#include <algorithm>
#include <array>
#include <compare>
#include <span>

namespace tarvik::test {

// A hand valued the slow and obvious way, to check the evaluator against:
// every five of its cards judged by the rules, the best kept. Ranks run
// 2 to 14, the Ace 14.
struct ReferenceValue {
    int category = 0; // 0 high card ... 8 straight flush
    std::array<int, 5> ranks{}; // the ranks that break ties, most significant first

    friend auto operator<=>(const ReferenceValue &, const ReferenceValue &) = default;
};

inline ReferenceValue JudgeFive(std::span<const int> cards)
{
    std::array<int, 15> count{}; // by rank, 2 to 14
    bool suited = true;
    for (int card : cards) {
        const PlayingCard playing = CardAtIndex(card);
        ++count[std::size_t(playing.value == 1 ? 14 : playing.value)];
        suited = suited && playing.suit == CardAtIndex(cards[0]).suit;
    }
    // The ranks by how often they come, then by rank: "KKK22" gives K, 2.
    ReferenceValue value;
    std::array<int, 5> often{}; // how often each of those ranks comes
    std::size_t distinct = 0;
    for (int times = 4; times >= 1; --times)
        for (int rank = 14; rank >= 2; --rank)
            if (count[std::size_t(rank)] == times) {
                value.ranks[distinct] = rank;
                often[distinct++] = times;
            }

    if (distinct == 5) {
        int straightTop = 0;
        if (value.ranks[0] - value.ranks[4] == 4)
            straightTop = value.ranks[0];
        else if (value.ranks == std::array<int, 5>{14, 5, 4, 3, 2})
            straightTop = 5; // the Ace plays low
        if (straightTop != 0) {
            value.category = suited ? 8 : 4;
            value.ranks = {straightTop, 0, 0, 0, 0};
        } else {
            value.category = suited ? 5 : 0;
        }
    } else if (often[0] == 4) {
        value.category = 7;
    } else if (often[0] == 3) {
        value.category = often[1] == 2 ? 6 : 3;
    } else if (often[1] == 2) {
        value.category = 2;
    } else {
        value.category = 1;
    }
    return value;
}

// The best of every five of five to seven cards.
inline ReferenceValue ReferenceEvaluate(std::span<const int> cards)
{
    const std::size_t n = cards.size();
    ReferenceValue best{-1, {}};
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            for (std::size_t c = b + 1; c < n; ++c)
                for (std::size_t d = c + 1; d < n; ++d)
                    for (std::size_t e = d + 1; e < n; ++e)
                        best = std::max(best, JudgeFive(std::array{cards[a], cards[b], cards[c], cards[d], cards[e]}));
    return best;
}

} // namespace tarvik::test
