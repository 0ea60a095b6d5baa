/*
 * Turns card text into the indices and combinations the tests work on, turns indices back into
 * text for failure messages, and draws random hands. Text that does not parse fails the running
 * test but still returns a value, so the test runs on.
 */
#pragma once

#include "trainer/Combo.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::test {

// "As Kd 7h 7c 2s": card indices, or a failure naming the bad card.
inline std::vector<int> CardsOf(std::string_view text)
{
    std::vector<int> cards;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) {
        const std::optional<PlayingCard> card = ParseCard(word);
        if (!card) {
            ADD_FAILURE() << "no card \"" << word << "\" in \"" << text << '"';
            return {};
        }
        cards.push_back(CardIndex(*card));
    }
    return cards;
}

inline Combo ComboOf(std::string_view text)
{
    const std::optional<Combo> combo = Combo::Parse(text);
    if (!combo)
        ADD_FAILURE() << "no combination \"" << text << '"';
    return combo.value_or(Combo(0));
}

inline std::string TextOf(const std::vector<int> &cards)
{
    std::string text;
    for (int card : cards)
        text += (text.empty() ? "" : " ") + CardText(CardAtIndex(card));
    return text;
}

// `size` different cards, drawn from the engine.
inline std::vector<int> RandomCards(std::mt19937_64 &engine, int size)
{
    std::array<int, 52> deck{};
    for (int i = 0; i < 52; ++i)
        deck[std::size_t(i)] = i;
    // Swaps one of the cards at positions i to 51 into position i, so no card comes twice. `size`
    // must be 0 to 52: at i = 52 the remainder would be taken by zero.
    for (int i = 0; i < size; ++i)
        std::swap(deck[std::size_t(i)], deck[std::size_t(i + int(engine() % std::uint64_t(52 - i)))]);
    return {deck.begin(), deck.begin() + size};
}

} // namespace tarvik::test
