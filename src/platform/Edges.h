#pragma once

class QPainter;
class QRect;

namespace tarvik {

// The classic two-pixel sunken frame around a rectangle: shadow above and to
// the left, light below and to the right. Draws on the rectangle's own edge
// pixels; the inside is left as it is.
void DrawSunkenEdge(QPainter &painter, const QRect &rect);

// A one-pixel raised edge: light above and to the left, shadow below and to the right.
void DrawRaisedEdge(QPainter &painter, const QRect &rect);

} // namespace tarvik
