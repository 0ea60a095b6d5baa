#include "trainer/Combo.h"

#include <array>
#include <cstddef>

namespace tarvik {

namespace {

struct ComboTables {
    std::array<std::array<short, 52>, 52> idOf{};
    std::array<std::array<unsigned char, 2>, Combo::Count> cards{};
    std::array<short, Combo::Count> kind{};
    // The combinations grouped by kind: a kind's are one slice.
    std::array<Combo, Combo::Count> byKind;
    std::array<short, HandKind::Count + 1> kindStart{};
};

ComboTables MakeComboTables()
{
    ComboTables tables;
    int id = 0;
    for (int a = 0; a < 52; ++a) {
        for (int b = a + 1; b < 52; ++b) {
            tables.idOf[std::size_t(a)][std::size_t(b)] = short(id);
            tables.idOf[std::size_t(b)][std::size_t(a)] = short(id);
            tables.cards[std::size_t(id)] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
            tables.kind[std::size_t(id)] = short(HandKind::Of(CardAtIndex(a), CardAtIndex(b)).Id());
            ++id;
        }
        tables.idOf[std::size_t(a)][std::size_t(a)] = -1;
    }
    int next = 0;
    for (int kind = 0; kind < HandKind::Count; ++kind) {
        tables.kindStart[std::size_t(kind)] = short(next);
        for (int combo = 0; combo < Combo::Count; ++combo)
            if (tables.kind[std::size_t(combo)] == kind)
                tables.byKind[std::size_t(next++)] = Combo(combo);
    }
    tables.kindStart[HandKind::Count] = short(next);
    return tables;
}

const ComboTables &Tables()
{
    static const ComboTables tables = MakeComboTables();
    return tables;
}

} // namespace

std::string CardText(const PlayingCard &card)
{
    return {RankLetters[std::size_t(CardIndex(card) / 4)], SuitLetters[std::size_t(card.suit)]};
}

std::optional<PlayingCard> ParseCard(std::string_view text)
{
    if (text.size() != 2)
        return std::nullopt;
    char rank = text[0];
    if (rank >= 'a' && rank <= 'z')
        rank = char(rank - 'a' + 'A');
    const std::size_t r = RankLetters.find(rank);
    const std::size_t s = SuitLetters.find(text[1]);
    if (r == std::string_view::npos || s == std::string_view::npos)
        return std::nullopt;
    return CardAtIndex(int(4 * r + s));
}

Combo Combo::Of(const PlayingCard &a, const PlayingCard &b)
{
    return OfIndices(CardIndex(a), CardIndex(b));
}

Combo Combo::OfIndices(int a, int b)
{
    return Combo(Tables().idOf[std::size_t(a)][std::size_t(b)]);
}

std::optional<Combo> Combo::Parse(std::string_view text)
{
    if (text.size() != 4)
        return std::nullopt;
    const std::optional<PlayingCard> a = ParseCard(text.substr(0, 2));
    const std::optional<PlayingCard> b = ParseCard(text.substr(2, 2));
    if (!a || !b || *a == *b)
        return std::nullopt;
    return Of(*a, *b);
}

int Combo::HighIndex() const
{
    return Tables().cards[std::size_t(m_id)][0];
}

int Combo::LowIndex() const
{
    return Tables().cards[std::size_t(m_id)][1];
}

PlayingCard Combo::High() const
{
    return CardAtIndex(HighIndex());
}

PlayingCard Combo::Low() const
{
    return CardAtIndex(LowIndex());
}

HandKind Combo::Kind() const
{
    return HandKind(Tables().kind[std::size_t(m_id)]);
}

std::string Combo::Text() const
{
    return CardText(High()) + CardText(Low());
}

std::span<const Combo> CombosOf(HandKind kind)
{
    const ComboTables &tables = Tables();
    const int begin = tables.kindStart[std::size_t(kind.Id())];
    const int end = tables.kindStart[std::size_t(kind.Id()) + 1];
    return {tables.byKind.data() + begin, std::size_t(end - begin)};
}

} // namespace tarvik
