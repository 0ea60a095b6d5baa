#pragma once

#include "trainer/PlayingCard.h"
#include "trainer/Types.h"

#include <QMetaType>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace tarvik {

// The picture name of a face ("S10", "H1", "C13") and of a back ("STD1").
QString FacePictureName(TCardValue value, TCardSuit suit);
QString BackPictureName(TDecks design);

// One playing card, face or back, drawn from the named card pictures on its
// parent's surface. No picture is kept: every paint looks its picture up by
// name and lets it go. A write of Value, Suit, ShowDeck or DeckType paints at
// once, so the new picture is on screen when the write returns.
class TCard : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(tarvik::TCardSuit Suit READ Suit WRITE SetSuit)
    Q_PROPERTY(bool ShowDeck READ ShowDeck WRITE SetShowDeck)
    Q_PROPERTY(tarvik::TDecks DeckType READ DeckType WRITE SetDeckType)
    Q_PROPERTY(int Rank READ Rank WRITE SetRank)

public:
    static constexpr int CardWidth = 71;
    static constexpr int CardHeight = 96;

    explicit TCard(QWidget *owner);
    ~TCard() override;

    TCardValue Value() const { return FValue; }
    TCardSuit Suit() const { return FSuit; }
    bool ShowDeck() const { return FShowDeck; }
    TDecks DeckType() const { return FDeckType; }
    int Rank() const { return FRank; }

    // Values outside 1 to 13 are clamped.
    void SetValue(int value);
    void SetSuit(TCardSuit suit);
    void SetShowDeck(bool showDeck);
    void SetDeckType(TDecks deckType);
    // Kept only; never paints.
    void SetRank(int rank);

    // A random suit and value, both stored, then one paint.
    void DealRandom();
    bool DiffersFrom(const TCard &other) const;

    TPlayingCard PlayingCard() const { return TPlayingCard{FValue, FSuit}; }
    // The name of the picture the card shows now.
    QString PictureName() const;

    QSize sizeHint() const override { return QSize(CardWidth, CardHeight); }

signals:
    void clicked();
    void doubleClicked();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Draws the current picture now, if the card is visible.
    void Paint();
    void RestoreSize();

    TCardValue FValue = 1;
    TCardSuit FSuit = Hearts;
    TDecks FDeckType = Standard1;
    bool FShowDeck = false;
    int FRank = 0;
    bool FPressed = false;
};

// A pile of 1 to 52 cards on one window, shuffled and dealt from the top.
// The cards belong to the window; the deck frees them when it goes, and
// tolerates a window that has freed them already.
class TDeck {
public:
    TDeck(QWidget *window, QPoint pile, int count);
    TDeck(QWidget *window, QPoint pile);
    ~TDeck();
    TDeck(const TDeck &) = delete;
    TDeck &operator=(const TDeck &) = delete;

    void Shuffle();
    // Hands out the card on top of the pile; false, with `card` untouched,
    // when the deck has nothing left.
    bool NextCard(TCard *&card);

    int Count() const { return FCount; }
    // The card at an index 0 (bottom) to Count() - 1; null once its window freed it.
    TCard *Card(int index) const;
    // The index that NextCard hands out next; below 0 when nothing is left.
    int TopIndex() const { return FTopIndex; }
    QPoint PilePosition() const { return FPile; }

private:
    std::vector<QPointer<TCard>> FCards;
    int FTopIndex = -1;
    QPoint FPile;
    int FCount = 0;
};

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::TCardSuit)
Q_DECLARE_METATYPE(tarvik::TDecks)
