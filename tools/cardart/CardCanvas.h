#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <initializer_list>

namespace tarvik::cardart {

inline constexpr int CardWidth = 71;
inline constexpr int CardHeight = 96;

// Card-table green: the contact sheet's cloth.
inline const QColor Felt(16, 104, 52);
// What shows outside the rounded corners: the pale green of the main
// window's background around its card beds, where the cards are seen most.
inline const QColor CornerGround(136, 226, 146);
inline const QColor CardEdge(96, 96, 96);
inline const QColor SuitRed(204, 16, 32);
inline const QColor SuitBlack(24, 24, 24);

// The card's outline, on pixel centres so that the fine border stays crisp.
QRectF CardOutline();

// A fresh 71 x 96 picture: pale green corners, a white card and its border.
QImage BlankCard();

// An antialiased painter on the picture.
void StartPainting(QPainter &painter, QImage &image);

// Closed outlines for the designs.
QPainterPath Ellipse(QPointF centre, qreal rx, qreal ry);
QPainterPath Polygon(std::initializer_list<QPointF> points);

// Redraws the fine border over whatever a design painted near the edge.
void DrawCardEdge(QPainter &painter);

} // namespace tarvik::cardart
