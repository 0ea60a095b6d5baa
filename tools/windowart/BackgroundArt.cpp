/*
 * Paints the main window's background, first the gradient pixel by pixel, then everything else
 * through one painter: card beds, tiles, bars, panels, track, the supplied shrink picture and,
 * last, the captions and address. The tables at the top hold the places in 700 x 435 units and the
 * Paint functions read them. Many of these places match controls that lie over the picture, so the
 * two must move together.
 */
#include "BackgroundArt.h"

#include "ArtFonts.h"
#include "ArtPainting.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvik {

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 435;

const QColor kCaptionInk(20, 36, 130);

struct Caption {
    const char *text;
    QRectF box; // the ink's extent
};

// Each caption sits over the controls it names.
const std::array<Caption, 3> kCaptions = {{
    {"PreFlop Hand", QRectF(60, 12, 152, 24)},
    {"hand belongs to which group?", QRectF(18, 163, 252, 24)},
    {"Last Errors", QRectF(500, 5, 125, 25)},
}};
// Lies on the upper band of the track, y 274 to 304, so it has to be painted after PaintTrack.
const Caption kRulesCaption{"Rules", QRectF(65, 275, 60, 23)};
const QRectF kAddressBox(475, 398, 205, 27);

// Under the two card controls (71 x 96 at 50,50 and 150,50).
const std::array<QRectF, 2> kCardBeds = {{QRectF(52, 52, 70, 95), QRectF(152, 52, 70, 95)}};

struct Tile {
    char digit;
    QRectF rect; // the answer button's own place and size
};
// Columns are 56 apart and rows 32. The "0" tile spans both rows, from 192 to 249, level with the
// bottom of the lower row at 224 + 25.
const std::array<Tile, 9> kAnswerTiles = {{
    {'0', QRectF(8, 192, 57, 57)},
    {'1', QRectF(80, 192, 41, 25)},
    {'2', QRectF(136, 192, 41, 25)},
    {'3', QRectF(192, 192, 41, 25)},
    {'4', QRectF(248, 192, 41, 25)},
    {'5', QRectF(80, 224, 41, 25)},
    {'6', QRectF(136, 224, 41, 25)},
    {'7', QRectF(192, 224, 41, 25)},
    {'8', QRectF(248, 224, 41, 25)},
}};

// Under "Reset" and "Check Group".
const std::array<QRectF, 2> kButtonBars = {{QRectF(304, 32, 144, 25), QRectF(304, 64, 144, 25)}};

// From x 300, not 299: the compact window shows columns 0 to 299 and must
// not end in a sliver of this panel.
const QRectF kScorePanel(300, 100, 162, 163);
const QRectF kErrorPanel(473, 34, 209, 273); // shadow included
const QPointF kShrinkCopy(655, 2);
// The two outlines leave a band 25 wide at the ends and 30 along the top and bottom.
const QRectF kTrackOuter(0, 274, 445, 160);
const QRectF kTrackInner(25, 304, 395, 100);

// Straight mix per channel: t 0 gives a, t 1 gives b.
QColor Mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

void PaintGradient(QImage &image, int scale)
{
    // Mostly top to bottom, a little right to left: lightest at the top
    // right, darkest at the bottom left.
    const QColor light(175, 255, 200);
    const QColor dark(77, 211, 62);
    // Each pixel takes the colour at its centre, in 1x pixels (where the
    // centre of pixel x lies at x).
    auto at = [scale](int pixel) { return (pixel + 0.5) / scale - 0.5; };
    for (int py = 0; py < image.height(); ++py) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(py));
        const qreal y = at(py);
        for (int px = 0; px < image.width(); ++px) {
            const qreal x = at(px);
            // At 1x the top right gives 0 and the bottom left 1; the top left gives 0.2 and the
            // bottom right 0.8.
            const qreal t = 0.8 * y / (kHeight - 1) + 0.2 * (1.0 - x / (kWidth - 1));
            row[px] = Mix(light, dark, t).rgb();
        }
    }
}

void PaintCardBeds(QPainter &painter)
{
    for (const QRectF &bed : kCardBeds) {
        QPainterPath path;
        path.addRoundedRect(bed, 4, 4);
        // Painted before the face, so that only the part that spreads past the bed remains
        // visible.
        SoftShadow(painter, path, QColor(0, 60, 10, 140), QPointF(2, 2), 2);
        QLinearGradient face(bed.topLeft(), bed.bottomRight());
        face.setColorAt(0, QColor(255, 255, 252));
        face.setColorAt(1, QColor(238, 246, 236));
        painter.fillPath(path, face);
    }
}

void PaintAnswerTiles(QPainter &painter, const ArtFonts &fonts)
{
    for (const Tile &tile : kAnswerTiles) {
        RaisedTile(painter, tile.rect, QColor(250, 212, 40), 2);
        // Half the tile's height in whole units: 29 for the tile of 57, 13 for those of 25. The
        // box is as wide as the tile, so digits on equal tiles get the same height limit.
        const qreal digitHeight = std::round(tile.rect.height() * 0.5);
        const QRectF box(tile.rect.left(), tile.rect.center().y() - digitHeight / 2,
                         tile.rect.width(), digitHeight);
        painter.fillPath(FittedText(fonts.digits, QString(QChar(tile.digit)), box), kCaptionInk);
    }
}

void PaintButtonBars(QPainter &painter)
{
    for (const QRectF &bar : kButtonBars) {
        RaisedTile(painter, bar, QColor(64, 176, 78), 2);
    }
}

void PaintScorePanel(QPainter &painter)
{
    QPainterPath panel;
    // The half-unit inset centres the one-unit line on a row of pixels at 1x, which keeps it
    // crisp. The white line below sits one unit further in, with its radius reduced to match.
    panel.addRoundedRect(kScorePanel.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(panel, QColor(246, 251, 244));
    painter.setPen(QPen(QColor(214, 236, 212), 1.0));
    painter.drawPath(panel);
    QPainterPath inner;
    inner.addRoundedRect(kScorePanel.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.drawPath(inner);
    painter.setPen(Qt::NoPen);
}

void PaintErrorPanel(QPainter &painter)
{
    const qreal shadow = 4;
    // The table's rectangle includes the shadow, so the face is 205 x 269. The dark copy, moved by
    // 4 both ways, shows only as strips at the right and bottom.
    const QRectF face = kErrorPanel.adjusted(0, 0, -shadow, -shadow);
    painter.fillRect(face.translated(shadow, shadow), QColor(36, 96, 44));
    painter.fillRect(face, QColor(124, 243, 143));
}

void PaintTrack(QPainter &painter)
{
    const QPainterPath outer = Stadium(kTrackOuter.adjusted(0.5, 0.5, -0.5, -0.5));
    const QPainterPath inner = Stadium(kTrackInner);
    QLinearGradient yellow(kTrackOuter.topLeft(), kTrackOuter.bottomLeft());
    yellow.setColorAt(0, QColor(255, 232, 70));
    yellow.setColorAt(1, QColor(246, 200, 30));
    painter.fillPath(outer.subtracted(inner), yellow);
    painter.setPen(QPen(QColor(196, 150, 20), 1.0));
    painter.drawPath(outer);
    // The inside lies a little lower than the track: a soft shade along its
    // upper rim.
    painter.fillPath(inner, QColor(222, 252, 214));
    // The shadow is cast by a ring 6 wide just outside the inner shape. The clip keeps only what
    // spills inward, and the offset makes that strongest at the top and left; restoring lifts the
    // clip again.
    painter.save();
    painter.setClipPath(inner);
    SoftShadow(painter, Stadium(kTrackInner.adjusted(-6, -6, 6, 6)).subtracted(inner),
               QColor(120, 100, 0, 150), QPointF(1, 1.5), 2);
    painter.restore();
    // Drawn after the shade so that the rim's line stays clean over it.
    painter.setPen(QPen(QColor(196, 150, 20), 1.0));
    painter.drawPath(inner);
    painter.setPen(Qt::NoPen);
}

} // namespace

QImage DrawMainBackground(const ArtFonts &fonts, const QString &homeHost,
                          const QImage &shrinkPicture, int scale)
{
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    // Works on raw pixels, hence the scale argument, and sets every one of them, so nothing
    // undefined is left in the new image.
    PaintGradient(image, scale);
    image.setDevicePixelRatio(scale);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    PaintCardBeds(painter);
    PaintAnswerTiles(painter, fonts);
    PaintButtonBars(painter);
    PaintScorePanel(painter);
    PaintErrorPanel(painter);
    PaintTrack(painter);
    // Drawn at its pixel size divided by its own device pixel ratio, so the caller should pass a
    // picture made for the same scale to keep its pixels one to one.
    painter.drawImage(kShrinkCopy, shrinkPicture);

    for (const Caption &caption : kCaptions) {
        ShadowedLettering(painter, FittedText(fonts.caption, QString::fromLatin1(caption.text), caption.box),
                          kCaptionInk);
    }
    ShadowedLettering(painter,
                      FittedText(fonts.caption, QString::fromLatin1(kRulesCaption.text), kRulesCaption.box),
                      kCaptionInk);
    ShadowedLettering(painter, FittedText(fonts.caption, homeHost, kAddressBox), kCaptionInk);
    return image;
}

} // namespace tarvik
