#include "cards/CardWidget.h"

#include "platform/Announcements.h"
#include "platform/PictureResources.h"
#include "platform/ScaledPicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <exception>

namespace tarvik {

namespace {

constexpr std::array<const char *, 4> kSuitLetters = {"S", "D", "C", "H"};

constexpr std::array<const char *, BackDesignCount> kBackNames = {
    "STD1", "STD2", "FISHES1", "FISHES2", "BEACH", "LEAVES1",
    "LEAVES2", "ROBOT", "ROSES", "SHELL", "CASTLE", "HAND",
};

// The spoken names, indexed by card value and by suit.
constexpr std::array<const char *, 14> kValueWords = {
    "", "Ace", "Two", "Three", "Four", "Five", "Six", "Seven",
    "Eight", "Nine", "Ten", "Jack", "Queen", "King",
};
constexpr std::array<const char *, 4> kSuitWords = {"spades", "diamonds", "clubs", "hearts"};

} // namespace

QString FacePictureName(CardValue value, CardSuit suit)
{
    return QLatin1String(kSuitLetters.at(suit)) + QString::number(value);
}

QString BackPictureName(BackDesign design)
{
    return QLatin1String(kBackNames.at(design));
}

// ---------------------------------------------------------------------------
// CardWidget

CardWidget::CardWidget(QWidget *owner, RandomSource &random)
    : QWidget(owner)
    , m_random(random)
{
    resize(width(), CardHeight);
    resize(CardWidth, CardHeight);
    // The fields start at the Ace of Hearts, Standard1, face up, without a paint.
    m_random.Reseed();
    UpdateAccessibleName();
}

CardWidget::~CardWidget() = default;

void CardWidget::SetValue(int value)
{
    m_value = ClampCardValue(value);
    Paint();
}

void CardWidget::SetSuit(CardSuit suit)
{
    m_suit = suit;
    Paint();
}

void CardWidget::SetShowDeck(bool showDeck)
{
    m_showDeck = showDeck;
    Paint();
}

void CardWidget::SetDeckType(BackDesign deckType)
{
    m_deckType = deckType;
    Paint();
}

void CardWidget::SetRank(int rank)
{
    m_rank = rank;
}

void CardWidget::DealRandom()
{
    PlayingCard card = Face();
    tarvik::DealRandom(card, m_random);
    m_value = card.value;
    m_suit = card.suit;
    Paint();
}

bool CardWidget::DiffersFrom(const CardWidget &other) const
{
    return tarvik::DiffersFrom(Face(), other.Face());
}

QString CardWidget::PictureName() const
{
    return m_showDeck ? BackPictureName(m_deckType) : FacePictureName(m_value, m_suit);
}

void CardWidget::Paint()
{
    UpdateAccessibleName();
    // Synchronous, so the picture is on screen before the write returns.
    // A hidden card, or one on a hidden window, draws nothing.
    repaint();
}

void CardWidget::UpdateAccessibleName()
{
    const QString name = m_showDeck ? QStringLiteral("Card back")
                                    : QLatin1String(kValueWords.at(m_value)) + QLatin1String(" of ")
                                          + QLatin1String(kSuitWords.at(m_suit));
    // Every new name is announced; an unchanged card stays quiet.
    Rename(this, name);
}

void CardWidget::paintEvent(QPaintEvent *)
{
    if (!isVisible())
        return;
    try {
        // The picture of the screen's scale only: the 2x one on a dense screen.
        const QImage picture = LoadBitmapResource(PictureName(), PictureScaleFor(devicePixelRatioF()));
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // At its own size in device-independent pixels, whatever the screen's ratio.
        painter.drawImage(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), picture);
    } catch (const std::exception &error) {
        // Nothing may leave a paint event; the card simply stays blank.
        qWarning("CardWidget: %s", error.what());
    }
    RestoreSize();
}

void CardWidget::RestoreSize()
{
    // A card drawn at another size goes back to the size of its pictures. It
    // happens after the paint on purpose: a resize by its owner shows once,
    // then the card is card-sized again; width and height are set one at a
    // time, as the owner may watch for either.
    if (width() != CardWidth)
        resize(CardWidth, height());
    if (height() != CardHeight)
        resize(width(), CardHeight);
}

void CardWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void CardWidget::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
}

void CardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    // A handler may close the window and free this card later; emit last.
    QPointer<CardWidget> self(this);
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
    if (click && self)
        emit clicked();
}

void CardWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        emit doubleClicked();
    }
}

} // namespace tarvik
