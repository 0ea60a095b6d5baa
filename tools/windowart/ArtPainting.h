#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace tarvik {

// Drawing helpers shared by the window pictures.

// The outline of `text` in `font` with its baseline at y 0, kerned, at the
// size the font was loaded at.
QPainterPath TextPath(const QRawFont &font, const QString &text);

// The kerned width of `text` set at `pixelSize`.
qreal TextAdvance(const QRawFont &font, const QString &text, qreal pixelSize);

// The outline of `text` in `font`, scaled without distortion to the largest
// size whose ink fits `box`, centred down the box and placed across it by
// `horizontal` (Qt::AlignLeft or Qt::AlignHCenter).
QPainterPath FittedText(const QRawFont &font, const QString &text, const QRectF &box,
                        Qt::Alignment horizontal = Qt::AlignHCenter);

// The outline of `text` at `pixelSize` with its baseline starting at `origin`.
QPainterPath TextAt(const QRawFont &font, qreal pixelSize, const QString &text, QPointF origin);

// A blurred copy of `path` in `color`, moved by `offset`, painted under what
// comes next: the soft shadow of lettering and panels. Follows the scale of
// the picture the painter paints on (its device pixel ratio).
void SoftShadow(QPainter &painter, const QPainterPath &path, const QColor &color,
                QPointF offset, int blurRadius);

// A rectangle with semicircular ends (a running track).
QPainterPath Stadium(const QRectF &rect);

// A raised tile: face colour with a light upper-left and a dark lower-right
// bevel, like an unpressed button.
void RaisedTile(QPainter &painter, const QRectF &rect, const QColor &face, qreal bevel);

// Box-blurs `image` (premultiplied ARGB) three times, close to a Gaussian.
QImage Blurred(const QImage &image, int radius);

// Lettering with a soft shadow beneath it.
void ShadowedLettering(QPainter &painter, const QPainterPath &path, const QColor &ink);

} // namespace tarvik
