#pragma once

#include "trainer/HandKind.h"
#include "trainer/PlayingCard.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// A card as a number from 0 to 51, rank first, the Ace first as the hand
// grids read: 4 * rank index (Ace 0, King 1 ... Two 12) + suit.
constexpr int CardIndex(const PlayingCard &card)
{
    return 4 * (card.value == 1 ? 0 : 14 - card.value) + int(card.suit);
}

constexpr PlayingCard CardAtIndex(int index)
{
    const int rank = index / 4;
    return PlayingCard{CardValue(rank == 0 ? 1 : 14 - rank), CardSuit(index % 4)};
}

// The suit letters of card notation ("As", "Td"), in the order of CardSuit.
inline constexpr std::string_view SuitLetters = "sdch";
// The rank letters, the Ace first, in the order of the rank index.
inline constexpr std::string_view RankLetters = "AKQJT98765432";

// "As", "Td": a card in the notation of poker tools.
std::string CardText(const PlayingCard &card);
// Reads CardText() back; a rank letter in either case, a suit in lower case.
std::optional<PlayingCard> ParseCard(std::string_view text);

// One of the 1,326 two-card combinations: two different cards, their order
// left out. Charts say what to do with each combination; a kind (HandKind)
// is the set of its combinations. The id is stable: ordered by the higher
// card's index, then the lower's, so "AsAd" is 0 and "3h2h" ... "2c2h" the last.
class Combo {
public:
    static constexpr int Count = 1326;

    constexpr explicit Combo(int id = 0) : m_id(id) {}
    static constexpr bool IsValidId(int id) { return id >= 0 && id < Count; }

    // The combination of two different cards, in either order.
    static Combo Of(const PlayingCard &a, const PlayingCard &b);
    static Combo Of(const OrderedHand &hand) { return Of(hand.first, hand.second); }
    // The combination of two card indices, which must differ.
    static Combo OfIndices(int a, int b);
    // "AsKh", "KhAs": two cards in card notation, in either order.
    static std::optional<Combo> Parse(std::string_view text);

    constexpr int Id() const { return m_id; }
    // The card of the lower index (the higher rank; of a pair, the first suit).
    PlayingCard High() const;
    PlayingCard Low() const;
    int HighIndex() const;
    int LowIndex() const;
    HandKind Kind() const;
    // "AsKh": the higher card first.
    std::string Text() const;

    friend constexpr bool operator==(Combo, Combo) = default;
    friend constexpr auto operator<=>(Combo, Combo) = default;

private:
    int m_id;
};

// The combinations of a kind, in order of id: 6 for a pair, 4 suited, 12 offsuit.
std::span<const Combo> CombosOf(HandKind kind);

} // namespace tarvik
