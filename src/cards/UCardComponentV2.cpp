#include "cards/UCardComponentV2.h"

#include "platform/PictureResources.h"
#include "trainer/Random.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <exception>

namespace tarvik {

namespace {

constexpr std::array<const char *, 4> kSuitLetters = {"S", "D", "C", "H"};

constexpr std::array<const char *, DeckCount> kBackNames = {
    "STD1", "STD2", "FISHES1", "FISHES2", "BEACH", "LEAVES1",
    "LEAVES2", "ROBOT", "ROSES", "SHELL", "CASTLE", "HAND",
};

} // namespace

QString FacePictureName(TCardValue value, TCardSuit suit)
{
    return QLatin1String(kSuitLetters.at(suit)) + QString::number(value);
}

QString BackPictureName(TDecks design)
{
    return QLatin1String(kBackNames.at(design));
}

// ---------------------------------------------------------------------------
// TCard

TCard::TCard(QWidget *owner)
    : QWidget(owner)
{
    resize(width(), CardHeight);
    resize(CardWidth, CardHeight);
    // The fields start at the Ace of Hearts, Standard1, face up, without a paint.
    Randomize();
}

TCard::~TCard() = default;

void TCard::SetValue(int value)
{
    FValue = ClampCardValue(value);
    Paint();
}

void TCard::SetSuit(TCardSuit suit)
{
    FSuit = suit;
    Paint();
}

void TCard::SetShowDeck(bool showDeck)
{
    FShowDeck = showDeck;
    Paint();
}

void TCard::SetDeckType(TDecks deckType)
{
    FDeckType = deckType;
    Paint();
}

void TCard::SetRank(int rank)
{
    FRank = rank;
}

void TCard::DealRandom()
{
    TPlayingCard card = PlayingCard();
    tarvik::DealRandom(card);
    FValue = card.Value;
    FSuit = card.Suit;
    Paint();
}

bool TCard::DiffersFrom(const TCard &other) const
{
    return tarvik::DiffersFrom(PlayingCard(), other.PlayingCard());
}

QString TCard::PictureName() const
{
    return FShowDeck ? BackPictureName(FDeckType) : FacePictureName(FValue, FSuit);
}

void TCard::Paint()
{
    // Synchronous, so the picture is on screen before the write returns.
    // A hidden card, or one on a hidden window, draws nothing.
    repaint();
}

void TCard::paintEvent(QPaintEvent *)
{
    if (!isVisible())
        return;
    try {
        const QImage picture = LoadBitmapResource(PictureName());
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // At its own size in device-independent pixels, whatever the screen's ratio.
        painter.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
    } catch (const std::exception &error) {
        // Nothing may leave a paint event; the card simply stays blank.
        qWarning("TCard: %s", error.what());
    }
    RestoreSize();
}

void TCard::RestoreSize()
{
    // A card drawn at another size goes back to the size of its pictures.
    if (width() != CardWidth)
        resize(CardWidth, height());
    if (height() != CardHeight)
        resize(width(), CardHeight);
}

void TCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FPressed = true;
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TCard::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = FPressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        FPressed = false;
    // A handler may close the window and free this card later; emit last.
    QPointer<TCard> self(this);
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
    if (click && self)
        emit clicked();
}

void TCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        FPressed = true;
        emit doubleClicked();
    }
}

// ---------------------------------------------------------------------------
// TDeck

TDeck::TDeck(QWidget *window, QPoint pile, int count)
    : FPile(pile)
    , FCount(std::clamp(count, 1, 52))
{
    FCards.reserve(FCount);
    for (int value = 1; value <= 13; ++value) {
        for (TCardSuit suit : {Spades, Diamonds, Clubs, Hearts}) {
            if (int(FCards.size()) >= FCount)
                break;
            auto *card = new TCard(window);
            FCards.emplace_back(card);
            card->hide();
            card->SetValue(value);
            card->SetSuit(suit);
            card->move(FPile.x(), card->y());
            card->move(card->x(), FPile.y());
        }
    }
    TCard *top = FCards.back();
    top->SetShowDeck(true);
    top->show();
    FTopIndex = FCount - 1;
    Randomize();
}

TDeck::TDeck(QWidget *window, QPoint pile)
    : TDeck(window, pile, 52)
{
}

TDeck::~TDeck()
{
    // A card is gone already when its window went first.
    for (const QPointer<TCard> &card : FCards)
        delete card.data();
}

TCard *TDeck::Card(int index) const
{
    return FCards.at(std::size_t(index)).data();
}

void TDeck::Shuffle()
{
    Randomize();
    for (int i = FCount - 1; i >= 1; --i) {
        const int j = Random(i + 1);
        std::swap(FCards[std::size_t(i)], FCards[std::size_t(j)]);
        TCard *card = FCards[std::size_t(i)];
        if (!card)
            continue;
        if (i % 2 == 0)
            card->move(8, card->y());
        card->repaint();
    }
    for (const QPointer<TCard> &card : FCards) {
        if (!card)
            continue;
        card->move(FPile.x(), card->y());
        card->move(card->x(), FPile.y());
        card->SetShowDeck(true);
        card->show();
        card->raise();
    }
    FTopIndex = FCount - 1;
}

bool TDeck::NextCard(TCard *&card)
{
    if (FTopIndex < 0)
        return false;
    card = FCards[std::size_t(FTopIndex)];
    --FTopIndex;
    if (FTopIndex >= 0) {
        if (TCard *next = FCards[std::size_t(FTopIndex)]) {
            next->show();
            next->SetShowDeck(true);
        }
    }
    return true;
}

} // namespace tarvik
