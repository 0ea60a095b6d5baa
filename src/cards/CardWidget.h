#pragma once

#include "trainer/PlayingCard.h"
#include "trainer/Random.h"
#include "trainer/Types.h"

#include <QMetaType>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace tarvik {

// The picture name of a face ("S10", "H1", "C13") and of a back ("STD1").
QString FacePictureName(CardValue value, CardSuit suit);
QString BackPictureName(BackDesign design);

// One playing card, face or back, drawn from the named card pictures on its
// parent's surface. No picture is kept: every paint looks its picture up by
// name and lets it go. A write of Value, Suit, ShowDeck or DeckType paints at
// once, so the new picture is on screen when the write returns. A screen
// reader hears the card by name ("Jack of clubs", "Card back"), anew after
// every change.
class CardWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(tarvik::CardSuit Suit READ Suit WRITE SetSuit)
    Q_PROPERTY(bool ShowDeck READ ShowDeck WRITE SetShowDeck)
    Q_PROPERTY(tarvik::BackDesign DeckType READ DeckType WRITE SetDeckType)
    Q_PROPERTY(int Rank READ Rank WRITE SetRank)

public:
    static constexpr int CardWidth = 71;
    static constexpr int CardHeight = 96;

    // Making a card reseeds the random source from the clock; the source
    // must outlive the card.
    CardWidget(QWidget *owner, RandomSource &random);
    ~CardWidget() override;

    CardValue Value() const { return m_value; }
    CardSuit Suit() const { return m_suit; }
    bool ShowDeck() const { return m_showDeck; }
    BackDesign DeckType() const { return m_deckType; }
    int Rank() const { return m_rank; }

    // Values outside 1 to 13 are clamped.
    void SetValue(int value);
    void SetSuit(CardSuit suit);
    void SetShowDeck(bool showDeck);
    void SetDeckType(BackDesign deckType);
    // Kept only; never paints.
    void SetRank(int rank);

    // A random suit and value from the source, both stored, then one paint.
    void DealRandom();
    bool DiffersFrom(const CardWidget &other) const;

    PlayingCard Face() const { return PlayingCard{m_value, m_suit}; }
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
    // Draws the current picture now, if the card is visible, and names it.
    void Paint();
    void UpdateAccessibleName();
    void RestoreSize();

    CardValue m_value = 1;
    CardSuit m_suit = Hearts;
    BackDesign m_deckType = Standard1;
    bool m_showDeck = false;
    int m_rank = 0;
    bool m_pressed = false;
    RandomSource &m_random;
};

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::CardSuit)
Q_DECLARE_METATYPE(tarvik::BackDesign)
