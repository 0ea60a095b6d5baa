#include "cards/Deck.h"

#include "cards/CardWidget.h"
#include "trainer/Random.h"

#include <algorithm>

namespace tarvik {

Deck::Deck(QWidget *window, QPoint pile, int count, RandomSource &random)
    : m_pile(pile)
    , m_count(std::clamp(count, 1, 52))
    , m_random(random)
{
    m_cards.reserve(m_count);
    for (int value = 1; value <= 13; ++value) {
        for (CardSuit suit : {Spades, Diamonds, Clubs, Hearts}) {
            if (int(m_cards.size()) >= m_count)
                break;
            auto *card = new CardWidget(window, m_random);
            m_cards.emplace_back(card);
            card->hide();
            card->SetValue(value);
            card->SetSuit(suit);
            card->move(m_pile.x(), card->y());
            card->move(card->x(), m_pile.y());
        }
    }
    CardWidget *top = m_cards.back();
    top->SetShowDeck(true);
    top->show();
    m_topIndex = m_count - 1;
    m_random.Reseed();
}

Deck::Deck(QWidget *window, QPoint pile, RandomSource &random)
    : Deck(window, pile, 52, random)
{
}

Deck::~Deck()
{
    // A card is gone already when its window went first.
    for (const QPointer<CardWidget> &card : m_cards)
        delete card.data();
}

CardWidget *Deck::Card(int index) const
{
    return m_cards.at(std::size_t(index)).data();
}

void Deck::Shuffle()
{
    m_random.Reseed();
    for (int i = m_count - 1; i >= 1; --i) {
        const int j = m_random.Below(i + 1);
        std::swap(m_cards[std::size_t(i)], m_cards[std::size_t(j)]);
        CardWidget *card = m_cards[std::size_t(i)];
        if (!card)
            continue;
        if (i % 2 == 0)
            card->move(8, card->y());
        card->repaint();
    }
    for (const QPointer<CardWidget> &card : m_cards) {
        if (!card)
            continue;
        card->move(m_pile.x(), card->y());
        card->move(card->x(), m_pile.y());
        card->SetShowDeck(true);
        card->show();
        card->raise();
    }
    m_topIndex = m_count - 1;
}

bool Deck::NextCard(CardWidget *&card)
{
    if (m_topIndex < 0)
        return false;
    card = m_cards[std::size_t(m_topIndex)];
    --m_topIndex;
    if (m_topIndex >= 0) {
        if (CardWidget *next = m_cards[std::size_t(m_topIndex)]) {
            next->show();
            next->SetShowDeck(true);
        }
    }
    return true;
}

} // namespace tarvik
