#pragma once

#include <QPoint>
#include <QPointer>

#include <vector>

class QWidget;

namespace tarvik {

class CardWidget;
class RandomSource;

// A pile of 1 to 52 cards on one window, shuffled and dealt from the top.
// The cards belong to the window; the deck frees them when it goes, and
// tolerates a window that has freed them already.
class Deck {
public:
    // The source shuffles and reseeds; it must outlive the deck.
    Deck(QWidget *window, QPoint pile, int count, RandomSource &random);
    Deck(QWidget *window, QPoint pile, RandomSource &random);
    ~Deck();
    Deck(const Deck &) = delete;
    Deck &operator=(const Deck &) = delete;

    void Shuffle();
    // Hands out the card on top of the pile; false, with `card` untouched,
    // when the deck has nothing left.
    bool NextCard(CardWidget *&card);

    int Count() const { return m_count; }
    // The card at an index 0 (bottom) to Count() - 1; null once its window freed it.
    CardWidget *Card(int index) const;
    // The index that NextCard hands out next; below 0 when nothing is left.
    int TopIndex() const { return m_topIndex; }
    QPoint PilePosition() const { return m_pile; }

private:
    std::vector<QPointer<CardWidget>> m_cards;
    int m_topIndex = -1;
    QPoint m_pile;
    int m_count = 0;
    RandomSource &m_random;
};

} // namespace tarvik
