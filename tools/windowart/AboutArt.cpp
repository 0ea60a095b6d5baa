/*
 * Paints the About picture in layers onto one image: the gradient, the name, the home page, the
 * version, the credits and the maker's address. Lettering is first turned into painter paths,
 * scaled to a box by FittedText or set on a baseline by TextAt, so that it can be measured before
 * it is filled. Each address path is tested against its link area before it is painted, and one
 * that strays ends the drawing with an exception. All positions are in 350 x 350 units; the
 * image's device pixel ratio turns them into pixels.
 */
#include "AboutArt.h"

#include "ArtFonts.h"
#include "ArtPainting.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tarvik {

namespace {

constexpr int kSize = 350;

// The About window's link areas; each address must stay inside its own.
const QRectF kHomeLink(88, 80, 161, 25);
// The third credits line has its baseline at 205 + 2 * 25.5 = 256, inside this area's 240 to 265;
// a change of baseline or pitch must keep it there.
const QRectF kContributorLink(168, 240, 161, 25);
const QRectF kMakerLink(56, 312, 233, 33);

// FittedText scales the ink to these boxes. The home and maker boxes lie within their link areas
// (across, 92 to 245 within 88 to 249, and 62 to 283 within 56 to 289), so move a box and its link
// together.
const QRectF kNameBox(40, 22, 270, 50);
const QRectF kHomeBox(92, 86, 153, 19);
const QRectF kVersionBox(0, 121, kSize, 13);
const QRectF kMakerBox(62, 312, 221, 27);

// The credits: four lines from row 195 to 285, the last two indented; the
// third ends with the contributor's address, which starts at this x.
constexpr qreal kCreditsLeft = 36;
constexpr qreal kCreditsFirstBaseline = 205;
constexpr qreal kCreditsPitch = 25.5;
constexpr qreal kCreditsPixelSize = 14;
// The address and its closing bracket share the 158 units from here to kContributorRight, which
// lie inside the link area's 168 to 329.
constexpr qreal kContributorLeft = 170;
constexpr qreal kContributorRight = 328;

void PaintBackground(QPainter &painter)
{
    // This first fill covers the whole square, which matters because a new QImage starts with
    // undefined pixels.
    QLinearGradient across(0, 0, kSize, 0);
    across.setColorAt(0, QColor(184, 238, 168));
    across.setColorAt(1, QColor(222, 242, 118));
    painter.fillRect(QRectF(0, 0, kSize, kSize), across);
    // White comes in from y 250 and is nearly solid by y 325 (0.75 of the way), so the maker's
    // address below stands on an almost plain ground.
    QLinearGradient fade(0, 250, 0, kSize);
    fade.setColorAt(0, QColor(255, 255, 255, 0));
    fade.setColorAt(0.75, QColor(255, 255, 255, 235));
    fade.setColorAt(1, QColor(255, 255, 255, 255));
    painter.fillRect(QRectF(0, 250, kSize, kSize - 250), fade);
}

void PaintName(QPainter &painter, const ArtFonts &fonts)
{
    const QPainterPath name = FittedText(fonts.script, QStringLiteral("Tarvik"), kNameBox);
    QPainterPathStroker outline;
    outline.setWidth(5);
    outline.setJoinStyle(Qt::RoundJoin);
    // The stroke is centred on the outline, so 2.5 of its 5 units show outside the letters.
    // Uniting it with the name fills the middle too, which gives the shadow one solid shape to
    // follow.
    const QPainterPath rim = outline.createStroke(name).united(name);
    SoftShadow(painter, rim, QColor(0, 70, 0, 130), QPointF(2, 2), 2);
    painter.fillPath(rim, Qt::white);
    // A hairline of the ink's own colour makes the medium face bold.
    const QColor ink(16, 30, 140);
    painter.fillPath(name, ink);
    painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(name);
    painter.setPen(Qt::NoPen);
}

// Measures the ink itself, in height as well as width, and throws before the caller has painted
// that address.
void RequireInside(const QPainterPath &address, const QRectF &link, const char *what)
{
    if (!link.contains(address.boundingRect())) {
        throw std::runtime_error(std::string("the ") + what +
                                 " address is too long for its link area");
    }
}

void PaintCredits(QPainter &painter, const ArtFonts &fonts, const QString &contributor)
{
    const QRawFont &font = fonts.caption;
    auto baseline = [](int line) { return kCreditsFirstBaseline + line * kCreditsPitch; };

    // The address keeps the credits' size unless it is too long for its
    // link area; then it alone is set smaller.
    QPainterPath address = TextAt(font, kCreditsPixelSize, contributor, QPointF(0, baseline(2)));
    // An address 197 wide makes 200 with the bracket's room, so the size becomes 14 * 158 / 200 =
    // 11.06; one of 155 or less keeps 14.
    const qreal fullWidth = address.boundingRect().width() + 3; // room for ")"
    const qreal addressSize = kCreditsPixelSize *
                              std::min(1.0, (kContributorRight - kContributorLeft) / fullWidth);
    address = TextAt(font, addressSize, contributor, QPointF(0, baseline(2)));
    // Shifts by the ink's left edge, not the pen's start, so the first letter begins exactly at x
    // 170 whatever its side bearing.
    address.translate(kContributorLeft - address.boundingRect().left(), 0);
    RequireInside(address, kContributorLink, "contributor's");

    const QString lead = QStringLiteral("with help from (");
    // Worked back from the address: the lead's advance ends where the address starts. The fourth
    // line reuses this indent, so both move if the lead's wording changes.
    const qreal indent = kContributorLeft - TextAdvance(font, lead, kCreditsPixelSize);

    QPainterPath text;
    text.addPath(TextAt(font, kCreditsPixelSize, QStringLiteral("Written and designed by the Tarvik team."),
                        QPointF(kCreditsLeft, baseline(0))));
    text.addPath(TextAt(font, kCreditsPixelSize, QStringLiteral("Hand groups checked and tested"),
                        QPointF(kCreditsLeft, baseline(1))));
    text.addPath(TextAt(font, kCreditsPixelSize, lead, QPointF(indent, baseline(2))));
    text.addPath(address);
    text.addPath(TextAt(font, kCreditsPixelSize, QStringLiteral(")"),
                        QPointF(address.boundingRect().right() + 1.5, baseline(2))));
    text.addPath(TextAt(font, kCreditsPixelSize, QStringLiteral("and by many evening players."),
                        QPointF(indent, baseline(3))));
    painter.fillPath(text, Qt::black);
}

} // namespace

QImage DrawAbout(const ArtFonts &fonts, const AboutAddresses &addresses, int scale)
{
    QImage image(kSize * scale, kSize * scale, QImage::Format_RGB32);
    // Must be set before the painter is opened, so that it works in 350-unit coordinates at every
    // scale.
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    PaintBackground(painter);
    PaintName(painter, fonts);

    const QPainterPath home = FittedText(fonts.script, addresses.home, kHomeBox);
    RequireInside(home, kHomeLink, "home page");
    painter.fillPath(home, Qt::black);

    painter.fillPath(FittedText(fonts.upright, QStringLiteral("Version 1.0"), kVersionBox),
                     QColor(210, 0, 0));

    PaintCredits(painter, fonts, addresses.contributor);

    const QPainterPath maker = FittedText(fonts.caption, addresses.maker, kMakerBox);
    RequireInside(maker, kMakerLink, "maker's");
    painter.fillPath(maker, Qt::black);
    return image;
}

} // namespace tarvik
