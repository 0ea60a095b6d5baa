#include "IconArt.h"

#include "ArtPainting.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// The drawing is laid out on a 256-unit square and scaled to the size asked
// for; strokes are kept at least one pixel wide whatever the scale.
constexpr qreal kUnits = 256;

const QPointF kDiscCentre(128, 128);
constexpr qreal kDiscRadius = 124;

// Both cards turn about one point below them, like a hand held in a fan.
const QPointF kFanPivot(130, 320);
constexpr qreal kBackCardAngle = -12;
constexpr qreal kFrontCardAngle = 10;
// A card in its own upright frame, with the pivot at the origin.
const QRectF kCard(-56, -268, 112, 152);
constexpr qreal kCardCorner = 12;

const QColor kFeltLight(64, 170, 88);
const QColor kFeltDark(18, 96, 44);
const QColor kFeltEdge(8, 58, 26);
const QColor kCardFace(255, 255, 252);
const QColor kCardEdge(40, 44, 48);
const QColor kHeartRed(206, 20, 40);
const QColor kSpadeBlack(18, 20, 24);

// A heart filling the unit square centred on the origin, point down. Laid out
// on a 100-unit square first: path operations flatten curves at a fixed
// tolerance, far too coarse at the unit scale.
QPainterPath Heart100()
{
    QPainterPath lobes;
    lobes.addEllipse(QPointF(-24, -22), 26.5, 26.5);
    lobes.addEllipse(QPointF(24, -22), 26.5, 26.5);
    QPainterPath point;
    point.moveTo(-49, -12);
    point.quadTo(-30, 14, 0, 50);
    point.quadTo(30, 14, 49, -12);
    point.lineTo(0, -20);
    point.closeSubpath();
    return lobes.united(point).simplified();
}

const QTransform kFromHundred = QTransform::fromScale(0.01, 0.01);

QPainterPath Heart()
{
    return kFromHundred.map(Heart100());
}

// A spade filling the unit square centred on the origin: a heart upside down
// on a flared stem.
QPainterPath Spade()
{
    const QPainterPath body = QTransform(1, 0, 0, -1, 0, -8).map(Heart100());
    QPainterPath stem;
    stem.moveTo(-3, 10);
    stem.quadTo(-4, 38, -20, 50);
    stem.lineTo(20, 50);
    stem.quadTo(4, 38, 3, 10);
    stem.closeSubpath();
    return kFromHundred.map(body.united(stem).simplified());
}

QPainterPath CardOutline()
{
    QPainterPath outline;
    outline.addRoundedRect(kCard, kCardCorner, kCardCorner);
    return outline;
}

// From a card's upright frame to the icon's units.
QTransform CardPlacement(qreal angle)
{
    QTransform placement;
    placement.translate(kFanPivot.x(), kFanPivot.y());
    placement.rotate(angle);
    return placement;
}

void PaintFelt(QPainter &painter, qreal pixel)
{
    // Lit from the upper left, darkening towards the rail.
    QRadialGradient felt(kDiscCentre, kDiscRadius, kDiscCentre - QPointF(34, 40));
    felt.setColorAt(0, kFeltLight);
    felt.setColorAt(1, kFeltDark);
    const qreal edge = std::max(pixel, 6.0);
    painter.setPen(QPen(kFeltEdge, edge));
    painter.setBrush(felt);
    painter.drawEllipse(kDiscCentre, kDiscRadius - edge / 2, kDiscRadius - edge / 2);
}

// A card's soft shadow on what lies under it, for the sizes where it shows.
void PaintShadow(QPainter &painter, const QTransform &placement, int size)
{
    const qreal scale = size / kUnits;
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter shadow(&layer);
        shadow.setRenderHint(QPainter::Antialiasing);
        shadow.scale(scale, scale);
        shadow.translate(5, 7);
        shadow.setPen(Qt::NoPen);
        shadow.setBrush(QColor(0, 0, 0, 110));
        shadow.drawPath(placement.map(CardOutline()));
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, Blurred(layer, std::max(1, size / 64)));
    painter.restore();
}

void PaintCard(QPainter &painter, qreal angle, const QPainterPath &suit, const QColor &ink,
               const QPointF &suitCentre, qreal suitSize, qreal pixel)
{
    const QTransform placement = CardPlacement(angle);
    painter.setPen(QPen(kCardEdge, std::max(pixel, 3.5)));
    painter.setBrush(kCardFace);
    painter.drawPath(placement.map(CardOutline()));

    QTransform pip;
    pip.translate(suitCentre.x(), suitCentre.y());
    pip.scale(suitSize, suitSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath((pip * placement).map(suit));
}

// Below this size the cards stand upright on whole pixels instead of fanning:
// a turned edge only a few pixels long is a smear of grey.
constexpr int kSmallestFanned = 32;

// One upright card on whole pixels, its corners cut by one pixel.
void PaintPixelCard(QPainter &painter, const QRect &card, const QPainterPath &suit,
                    const QColor &ink, const QRectF &suitBox)
{
    painter.fillRect(card.adjusted(1, 0, -1, 0), kCardEdge);
    painter.fillRect(card.adjusted(0, 1, 0, -1), kCardEdge);
    painter.fillRect(card.adjusted(1, 1, -1, -1), kCardFace);
    QTransform pip;
    pip.translate(suitBox.center().x(), suitBox.center().y());
    pip.scale(suitBox.width(), suitBox.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(pip.map(suit));
}

void PaintSmallCards(QPainter &painter, int size)
{
    const int width = qRound(size * 0.47);
    const int height = qRound(width * 1.4);
    const int across = qRound(size * 0.3);
    const int down = std::max(2, qRound(size * 0.12));
    const int left = (size - width - across) / 2;
    const int top = (size - height - down) / 2;
    const QRect back(left, top, width, height);
    const QRect front = back.translated(across, down);
    // The heart fills the part of the back card left uncovered, the spade the
    // front card's width, both inside the one-pixel edge.
    const qreal heart = across - 1;
    const qreal margin = size < 20 ? 1.5 : 2;
    PaintPixelCard(painter, back, Heart(), kHeartRed,
                   QRectF(back.left() + 1, back.top() + margin, heart, heart));
    const qreal spade = width - 2;
    PaintPixelCard(painter, front, Spade(), kSpadeBlack,
                   QRectF(front.left() + 1, front.top() + (height - spade) / 2, spade, spade));
}

} // namespace

QImage DrawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = size / kUnits;
    painter.scale(scale, scale);
    const qreal pixel = 1 / scale; // one device pixel in units

    PaintFelt(painter, pixel);
    if (size < kSmallestFanned) {
        painter.resetTransform();
        PaintSmallCards(painter, size);
        return image;
    }

    // The heart shows on the back card's uncovered left half, the spade in
    // the middle of the front card; both large, so that they read at 16 px.
    PaintCard(painter, kBackCardAngle, Heart(), kHeartRed,
              QPointF(kCard.center().x() - 26, kCard.center().y() - 30), 52, pixel);
    if (size >= 32) {
        PaintShadow(painter, CardPlacement(kFrontCardAngle), size);
    }
    PaintCard(painter, kFrontCardAngle, Spade(), kSpadeBlack, kCard.center(), 74, pixel);
    painter.end();
    return image;
}

} // namespace tarvik
