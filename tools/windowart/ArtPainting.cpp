/*
 * Turns text into outlines and paints the shadows, tiles and rounded shapes of the pictures.
 * TextPath lays out the glyphs at the font's loaded size; FittedText and TextAt only transform
 * that path, so callers can measure or combine lettering before any painting. SoftShadow draws a
 * path into an image of its own, passes it through Blurred and paints the result, and
 * ShadowedLettering puts the ink on top. No state is kept between calls.
 */
#include "ArtPainting.h"

#include <QList>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvik {

namespace {

// Returns one position more than there are glyphs: advances of 10 and 12 give 0, 10 and 22. The
// list is therefore never empty, and TextAdvance may take its last entry even for empty text.
QList<QPointF> GlyphPositions(const QRawFont &font, const QList<quint32> &glyphs)
{
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QList<QPointF> positions;
    QPointF pen;
    for (const QPointF &advance : advances) {
        positions.append(pen);
        pen += advance;
    }
    positions.append(pen); // the end of the run
    return positions;
}

} // namespace

QPainterPath TextPath(const QRawFont &font, const QString &text)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> positions = GlyphPositions(font, glyphs);
    QPainterPath path;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    return path;
}

qreal TextAdvance(const QRawFont &font, const QString &text, qreal pixelSize)
{
    const QList<QPointF> positions = GlyphPositions(font, font.glyphIndexesForString(text));
    // The pen's travel scales with the size: 900 at a loaded size of 200 becomes 63 at 14.
    return positions.last().x() * pixelSize / font.pixelSize();
}

QPainterPath FittedText(const QRawFont &font, const QString &text, const QRectF &box,
                        Qt::Alignment horizontal)
{
    const QPainterPath path = TextPath(font, text);
    const QRectF ink = path.boundingRect();
    // Blank text has no ink to measure, and the scale below would divide by zero.
    if (ink.isEmpty()) {
        throw std::runtime_error("nothing to draw for \"" + text.toStdString() + "\"");
    }
    // The tighter direction decides: ink of 400 x 100 in a box of 200 x 80 gets min(0.5, 0.8) =
    // 0.5, so it is drawn 200 x 50 with 15 free above and below.
    const qreal scale = std::min(box.width() / ink.width(), box.height() / ink.height());
    const qreal width = ink.width() * scale;
    const qreal height = ink.height() * scale;
    const qreal left = (horizontal & Qt::AlignLeft) ? box.left()
                                                    : box.left() + (box.width() - width) / 2;
    const qreal top = box.top() + (box.height() - height) / 2;
    // QTransform applies the step added last first: the ink's corner goes to the origin, is scaled
    // there, and then moves to its place in the box.
    QTransform placement;
    placement.translate(left, top);
    placement.scale(scale, scale);
    placement.translate(-ink.left(), -ink.top());
    return placement.map(path);
}

QPainterPath TextAt(const QRawFont &font, qreal pixelSize, const QString &text, QPointF origin)
{
    QTransform placement;
    placement.translate(origin.x(), origin.y());
    placement.scale(pixelSize / font.pixelSize(), pixelSize / font.pixelSize());
    return placement.map(TextPath(font, text));
}

QImage Blurred(const QImage &image, int radius)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0) {
        return result;
    }
    const int w = result.width();
    const int h = result.height();
    const int window = 2 * radius + 1;
    // Holds the unblurred row or column while the result is written over it; without the copy,
    // pixels already averaged would leak into later sums.
    std::vector<QRgb> line(static_cast<size_t>(std::max(w, h)));

    // One pass of a running-sum box filter along rows or columns; the edges
    // count as transparent.
    auto pass = [&](bool alongRows) {
        const int lines = alongRows ? h : w;
        const int length = alongRows ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> QRgb & {
                return alongRows ? reinterpret_cast<QRgb *>(result.scanLine(l))[i]
                                 : reinterpret_cast<QRgb *>(result.scanLine(i))[l];
            };
            for (int i = 0; i < length; ++i) {
                line[static_cast<size_t>(i)] = at(i);
            }
            int sum[4] = {0, 0, 0, 0};
            auto add = [&](int i, int sign) {
                if (i < 0 || i >= length) {
                    return;
                }
                const QRgb p = line[static_cast<size_t>(i)];
                sum[0] += sign * qAlpha(p);
                sum[1] += sign * qRed(p);
                sum[2] += sign * qGreen(p);
                sum[3] += sign * qBlue(p);
            };
            // Primes the sum with all but the last pixel of the first window; the loop below adds
            // that one, stores the average, then drops the pixel that falls out on the left.
            for (int i = -radius; i < radius; ++i) {
                add(i, 1);
            }
            for (int i = 0; i < length; ++i) {
                add(i + radius, 1);
                // Always divides by the full window, so edges fade: with radius 2, pixel 0 sums
                // pixels 0 to 2 but divides by 5. As the colours are premultiplied, no average can
                // exceed that of alpha.
                at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
                add(i - radius, -1);
            }
        }
    };
    // Each round spreads the picture by one radius, three in all, and SoftShadow's margin relies
    // on that reach.
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    return result;
}

void SoftShadow(QPainter &painter, const QPainterPath &path, const QColor &color,
                QPointF offset, int blurRadius)
{
    // Drawn at the picture's own scale, so that a 2x picture gets a 2x
    // shadow rather than an enlarged 1x one.
    const int scale = qRound(painter.device()->devicePixelRatioF());
    // A blur of 2 reaches 6 units and the margin is 8, so the shadow fades out before the image's
    // edge instead of being cut.
    const int margin = 3 * blurRadius + 2;
    const QRect area = path.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage shadow(area.size() * scale, QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(scale);
    shadow.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image it paints on is handed to Blurred.
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-area.topLeft());
        p.fillPath(path, color);
    }
    QImage blurred = Blurred(shadow, blurRadius * scale);
    // The ratio makes drawImage lay the shadow down at its size in units; without it a 2x shadow
    // would come out twice as large.
    blurred.setDevicePixelRatio(scale);
    painter.drawImage(QPointF(area.topLeft()) + offset, blurred);
}

QPainterPath Stadium(const QRectF &rect)
{
    // Half the shorter side: 445 x 160 gets a radius of 80, which makes each end a full
    // semicircle.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void RaisedTile(QPainter &painter, const QRectF &rect, const QColor &face, qreal bevel)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // Dark lower-right first, light upper-left over it, the face on top.
    painter.fillRect(rect, face.darker(175));
    // Runs along the top and left edges and cuts the top-right and bottom-left corners diagonally,
    // where light meets dark. It also covers half of the middle, which the face then hides.
    QPainterPath light;
    light.moveTo(rect.topLeft());
    light.lineTo(rect.topRight());
    light.lineTo(rect.topRight() + QPointF(-bevel, bevel));
    light.lineTo(rect.bottomLeft() + QPointF(bevel, -bevel));
    light.lineTo(rect.bottomLeft());
    light.closeSubpath();
    painter.fillPath(light, face.lighter(140));
    const QRectF inner = rect.adjusted(bevel, bevel, -bevel, -bevel);
    QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
    shade.setColorAt(0, face.lighter(112));
    shade.setColorAt(1, face.darker(108));
    painter.fillRect(inner, shade);
    painter.restore();
}

void ShadowedLettering(QPainter &painter, const QPainterPath &path, const QColor &ink)
{
    SoftShadow(painter, path, QColor(0, 40, 0, 150), QPointF(1.5, 1.5), 1);
    painter.fillPath(path, ink);
}

} // namespace tarvik
