/*
 * Paints one-pixel lines that make a rectangle look sunken or raised; both functions leave their
 * last pen set on the painter.
 */
#include "platform/Edges.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace tarvik {

namespace {

const QColor EdgeHighlight(255, 255, 255);
const QColor EdgeShadow(128, 128, 128);
const QColor EdgeDarkShadow(64, 64, 64);
const QColor EdgeLight(212, 208, 200);

} // namespace

void DrawSunkenEdge(QPainter &painter, const QRect &rect)
{
    // QRect's right() and bottom() are the last pixels inside: 10 by 10 at (0, 0) gives r = b = 9.
    // The shadow lines stop at 8, leaving the top-right and bottom-left corners to the highlight.
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter.setPen(EdgeShadow);
    painter.drawLine(l, t, r - 1, t);
    painter.drawLine(l, t, l, b - 1);
    painter.setPen(EdgeHighlight);
    painter.drawLine(l, b, r, b);
    painter.drawLine(r, t, r, b);
    painter.setPen(EdgeDarkShadow);
    painter.drawLine(l + 1, t + 1, r - 2, t + 1);
    painter.drawLine(l + 1, t + 1, l + 1, b - 2);
    painter.setPen(EdgeLight);
    painter.drawLine(l + 1, b - 1, r - 1, b - 1);
    painter.drawLine(r - 1, t + 1, r - 1, b - 1);
}

void DrawRaisedEdge(QPainter &painter, const QRect &rect)
{
    // The shadow comes second and repaints the two corners it shares with the highlight.
    painter.setPen(EdgeHighlight);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(EdgeShadow);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace tarvik
