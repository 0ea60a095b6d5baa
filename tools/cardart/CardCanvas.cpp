/*
 * Sets up the picture a card design is painted on and the outlines it is built from. BlankCard
 * makes the image, StartPainting opens a painter on it, and DrawCardEdge strokes the same
 * CardOutline that the white fill used, so fill and border meet.
 */
#include "CardCanvas.h"

#include <QPolygonF>

namespace tarvik::cardart {

namespace {
constexpr qreal CornerRadius = 5.5;
}

QRectF CardOutline()
{
    // At 71 x 96 this spans 0.5 to 70.5 across and 0.5 to 95.5 down, so a pen of width 1 covers
    // whole pixels.
    return QRectF(0.5, 0.5, CardWidth - 1, CardHeight - 1);
}

QImage BlankCard(int scale)
{
    QImage image(CardWidth * scale, CardHeight * scale, QImage::Format_ARGB32_Premultiplied);
    // Set before painting begins, because the painter takes its coordinate scale from this ratio.
    image.setDevicePixelRatio(scale);
    image.fill(CornerGround);
    QPainter painter;
    StartPainting(painter, image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(CardOutline(), CornerRadius, CornerRadius);
    DrawCardEdge(painter);
    return image;
}

void StartPainting(QPainter &painter, QImage &image)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void DrawCardEdge(QPainter &painter)
{
    // Saved so that the caller's pen and brush survive.
    painter.save();
    painter.setPen(QPen(CardEdge, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(CardOutline(), CornerRadius, CornerRadius);
    painter.restore();
}

QPainterPath Ellipse(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

} // namespace tarvik::cardart
