#include "SuitShape.h"

#include "CardCanvas.h"

#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace tarvik::cardart {
namespace {

// Where a line from the point touches the circle, on the side given.
QPointF Tangent(QPointF centre, qreal radius, QPointF from, bool leftSide)
{
    const QPointF d = from - centre;
    const qreal distance = std::hypot(d.x(), d.y());
    const qreal towards = std::atan2(d.y(), d.x());
    const qreal spread = std::acos(radius / distance);
    const QPointF a = centre + radius * QPointF(std::cos(towards + spread),
                                                std::sin(towards + spread));
    const QPointF b = centre + radius * QPointF(std::cos(towards - spread),
                                                std::sin(towards - spread));
    return (a.x() < b.x()) == leftSide ? a : b;
}

// Two round lobes and a point at the bottom.
QPainterPath Heart()
{
    const qreal r = 25.5;
    const QPointF left(-24.5, -22), right(24.5, -22), tip(0, 48);
    QPainterPath lobes;
    lobes.addEllipse(left, r, r);
    QPainterPath second;
    second.addEllipse(right, r, r);
    QPainterPath body;
    body.addPolygon(QPolygonF{Tangent(left, r, tip, true), left, right,
                              Tangent(right, r, tip, false), tip});
    body.closeSubpath();
    return lobes.united(second).united(body);
}

// A stem that flares out towards the bottom, as on spades and clubs.
QPainterPath Stem(qreal top)
{
    QPainterPath stem;
    stem.moveTo(-5, top);
    stem.quadTo(-4, 38, -20, 50);
    stem.lineTo(20, 50);
    stem.quadTo(4, 38, 5, top);
    stem.closeSubpath();
    return stem;
}

QPainterPath Spade()
{
    // The heart turned over, lifted to leave room for the stem.
    QTransform t;
    t.translate(0, -11);
    t.scale(0.94, -0.8);
    return t.map(Heart()).united(Stem(0));
}

QPainterPath Diamond()
{
    QPainterPath p;
    // Slightly bowed sides look less like a plain rhombus at pip size.
    p.moveTo(0, -50);
    p.quadTo(14, -22, 38, 0);
    p.quadTo(14, 22, 0, 50);
    p.quadTo(-14, 22, -38, 0);
    p.quadTo(-14, -22, 0, -50);
    p.closeSubpath();
    return p;
}

QPainterPath Club()
{
    const qreal r = 21.5;
    QPainterPath p;
    p.addEllipse(QPointF(0, -27), r, r);
    QPainterPath left;
    left.addEllipse(QPointF(-25, 6), r, r);
    QPainterPath right;
    right.addEllipse(QPointF(25, 6), r, r);
    QPainterPath middle;
    middle.addPolygon(QPolygonF{QPointF(0, -27), QPointF(-20, 8), QPointF(20, 8)});
    middle.closeSubpath();
    return p.united(left).united(right).united(middle).united(Stem(0));
}

} // namespace

QPainterPath SuitPath(CardSuit suit)
{
    switch (suit) {
    case Spades: return Spade();
    case Diamonds: return Diamond();
    case Clubs: return Club();
    case Hearts: return Heart();
    }
    return Heart();
}

QColor SuitColour(CardSuit suit)
{
    return suit == Diamonds || suit == Hearts ? SuitRed : SuitBlack;
}

void DrawPip(QPainter &painter, CardSuit suit, QPointF centre, qreal height,
             bool upsideDown)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    if (upsideDown)
        t.rotate(180);
    t.scale(height / 100.0, height / 100.0);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(SuitColour(suit));
    painter.drawPath(t.map(SuitPath(suit)));
    painter.restore();
}

} // namespace tarvik::cardart
