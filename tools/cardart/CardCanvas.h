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

// The scales every card picture is drawn at: 1 for ordinary screens, 2 for
// screens of twice the density ("NAME@2x").
inline constexpr int PictureScales[] = {1, 2};

// A fresh 71 x 96 picture (in card pixels; scale times that in pixels, with
// the device pixel ratio set so that painting stays in card pixels): pale
// green corners, a white card and its border.
QImage BlankCard(int scale);

// An antialiased painter on the picture.
void StartPainting(QPainter &painter, QImage &image);

// Closed outlines for the designs.
QPainterPath Ellipse(QPointF centre, qreal rx, qreal ry);
QPainterPath Polygon(std::initializer_list<QPointF> points);

// Redraws the fine border over whatever a design painted near the edge.
void DrawCardEdge(QPainter &painter);

} // namespace tarvik::cardart
