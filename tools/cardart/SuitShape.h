#pragma once

#include "trainer/Types.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace tarvik::cardart {

// The suit symbol as a vector shape, centred on the origin in a 100 x 100 box,
// upright.
QPainterPath SuitPath(CardSuit suit);

QColor SuitColour(CardSuit suit);

// Fills the suit symbol of the given height centred at the point; upside down
// for the lower half of a card.
void DrawPip(QPainter &painter, CardSuit suit, QPointF centre, qreal height,
             bool upsideDown);

} // namespace tarvik::cardart
