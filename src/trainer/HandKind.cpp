#include "trainer/HandKind.h"

#include "trainer/Ranks.h"

#include <array>
#include <cstddef>

namespace tarvik {

namespace {

constexpr CardSuit kSuits[4] = {Spades, Diamonds, Clubs, Hearts};
constexpr int kOrderedHands = 52 * 51;

// All 2652 ordered hands of two different cards, grouped by kind, so that a
// kind's hands are one slice and asking for them never allocates.
struct HandsByKind {
    std::array<OrderedHand, kOrderedHands> hands{};
    std::array<int, HandKind::Count + 1> start{};
};

HandsByKind MakeHandsByKind()
{
    HandsByKind table;
    int next = 0;
    for (int id = 0; id < HandKind::Count; ++id) {
        const HandKind kind(id);
        table.start[std::size_t(id)] = next;
        const CardValue high = kind.HighValue();
        const CardValue low = kind.LowValue();
        for (CardSuit a : kSuits) {
            for (CardSuit b : kSuits) {
                const bool sameSuit = a == b;
                if (kind.IsPair() ? sameSuit : sameSuit != kind.IsSuited())
                    continue;
                const PlayingCard highCard{high, a};
                const PlayingCard lowCard{low, b};
                table.hands[std::size_t(next++)] = {highCard, lowCard};
                // A pair's (a, b) and (b, a) both come up in this loop already.
                if (!kind.IsPair())
                    table.hands[std::size_t(next++)] = {lowCard, highCard};
            }
        }
    }
    table.start[HandKind::Count] = next;
    return table;
}

const HandsByKind &AllHands()
{
    static const HandsByKind table = MakeHandsByKind();
    return table;
}

} // namespace

HandKind HandKind::Of(const PlayingCard &first, const PlayingCard &second)
{
    const int a = RankIndex(first.value);
    const int b = RankIndex(second.value);
    const int high = a < b ? a : b;
    const int low = a < b ? b : a;
    if (a == b || first.suit == second.suit)
        return AtCell(high, low);
    return AtCell(low, high);
}

std::optional<HandKind> HandKind::Parse(std::string_view text)
{
    constexpr std::string_view kLetters = "AKQJT98765432";
    if (text.size() < 2 || text.size() > 3)
        return std::nullopt;
    const auto high = kLetters.find(text[0]);
    const auto low = kLetters.find(text[1]);
    if (high == std::string_view::npos || low == std::string_view::npos)
        return std::nullopt;
    const int h = int(high);
    const int l = int(low);
    if (text.size() == 2)
        return h == l ? std::optional(AtCell(h, h)) : std::nullopt;
    if (h >= l)
        return std::nullopt;
    if (text[2] == 's')
        return AtCell(h, l);
    if (text[2] == 'o')
        return AtCell(l, h);
    return std::nullopt;
}

CardValue HandKind::HighValue() const
{
    return ValueOfRankIndex(Row() < Column() ? Row() : Column());
}

CardValue HandKind::LowValue() const
{
    return ValueOfRankIndex(Row() < Column() ? Column() : Row());
}

std::string HandKind::Text() const
{
    std::string text{RankLetter(HighValue()), RankLetter(LowValue())};
    if (IsSuited())
        text += 's';
    else if (IsOffsuit())
        text += 'o';
    return text;
}

std::span<const OrderedHand> HandKind::OrderedHands() const
{
    const HandsByKind &all = AllHands();
    const int begin = all.start[std::size_t(m_id)];
    const int end = all.start[std::size_t(m_id) + 1];
    return {all.hands.data() + begin, std::size_t(end - begin)};
}

} // namespace tarvik
