/*
 * Paints a card face in layers on a blank card: first the middle, which is an ace, a set of pips
 * or a court picture chosen by value, then the rank and small suit in two opposite corners. Pip
 * positions come from a table of columns and row fractions that is turned into card pixels only
 * when drawn. Ranks are drawn as scaled font outlines rather than as text, so their size follows
 * the measured glyphs.
 */
#include "CardFace.h"

#include "CardCanvas.h"
#include "CourtFigure.h"
#include "SuitShape.h"

#include <QFont>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace tarvik::cardart {
namespace {

// Where the pips sit: three columns, and rows from the top pip to the bottom
// one, as fractions 0 to 1.
constexpr qreal LeftColumn = 22.5;
constexpr qreal MiddleColumn = 35.5;
constexpr qreal RightColumn = 48.5;
constexpr qreal TopRow = 17.5;
constexpr qreal BottomRow = 78.5;
constexpr qreal PipHeight = 13.5;

struct Pip {
    qreal column;
    qreal row; // 0 top .. 1 bottom
};

// Lists the pips for values 2 to 10 and returns an empty list for anything else, so an ace or a
// court card gets no pips from here. Rows stay fractions so that the layout does not depend on
// TopRow and BottomRow.
std::vector<Pip> PipLayout(int value)
{
    constexpr qreal L = LeftColumn, M = MiddleColumn, R = RightColumn;
    std::vector<Pip> pips;
    pips.reserve(10);
    auto pair = [&pips](qreal row) {
        pips.push_back({L, row});
        pips.push_back({R, row});
    };
    switch (value) {
    case 2:
        pips.push_back({M, 0});
        pips.push_back({M, 1});
        break;
    case 3:
        pips.push_back({M, 0});
        pips.push_back({M, 0.5});
        pips.push_back({M, 1});
        break;
    case 4: pair(0); pair(1); break;
    case 5: pair(0); pair(1); pips.push_back({M, 0.5}); break;
    case 6: pair(0); pair(0.5); pair(1); break;
    case 7: pair(0); pair(0.5); pair(1); pips.push_back({M, 0.25}); break;
    case 8:
        pair(0); pair(0.5); pair(1);
        pips.push_back({M, 0.25});
        pips.push_back({M, 0.75});
        break;
    case 9:
        pair(0); pair(1.0 / 3); pair(2.0 / 3); pair(1);
        pips.push_back({M, 0.5});
        break;
    // The single pips sit midway between the first two and the last two rows of pairs: 1/6 is
    // halfway from 0 to 1/3.
    case 10:
        pair(0); pair(1.0 / 3); pair(2.0 / 3); pair(1);
        pips.push_back({M, 1.0 / 6});
        pips.push_back({M, 5.0 / 6});
        break;
    default: break;
    }
    return pips;
}

QString RankText(int value)
{
    switch (value) {
    case 1: return QStringLiteral("A");
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
    default: return QString::number(value);
    }
}

// The rank as an outline, its cap height scaled to capHeight, its top-centre
// at the origin; squeezed sideways when wider than maxWidth.
QPainterPath RankPath(int value, qreal capHeight, qreal maxWidth)
{
    // The ten is the only rank with two characters, so it takes a narrower font and tighter
    // spacing, leaving less for the sideways squeeze to do.
    QFont font(value == 10 ? QStringLiteral("DejaVu Sans Condensed")
                           : QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (value == 10)
        font.setLetterSpacing(QFont::AbsoluteSpacing, -6);

    QPainterPath cap;
    cap.addText(0, 0, font, QStringLiteral("H"));
    QPainterPath text;
    text.addText(0, 0, font, RankText(value));

    // The height is measured on an H and not on the rank itself, so a glyph that reaches above or
    // below the capitals, such as the tail of a Q, does not shrink the whole letter.
    const QRectF capBox = cap.boundingRect();
    const QRectF box = text.boundingRect();
    const qreal scale = capHeight / capBox.height();
    // Capped at 1, so narrow ranks are never stretched. With an H 50 high and a rank 60 wide, a
    // capHeight of 11 gives scale 0.22 and width 13.2; squeeze is then about 0.83 and brings the
    // width to 11.
    const qreal squeeze = std::min(1.0, maxWidth / (box.width() * scale));
    QTransform t;
    // The call made last acts on the points first: the outline is moved to the origin in font
    // units and then scaled. Swapping the two calls would leave the offset unscaled.
    t.scale(scale * squeeze, scale);
    t.translate(-box.center().x(), -capBox.top());
    return t.map(text);
}

// Rank and small suit in the top-left corner, and the same turned round in
// the bottom-right one.
void DrawIndices(QPainter &painter, CardValue value, CardSuit suit)
{
    const qreal centreX = 7.5;
    const QPainterPath rank = RankPath(value, 11, 11);
    for (bool turned : {false, true}) {
        painter.save();
        if (turned) {
            // Moving to the far corner and turning half round maps (x, y) to (71 - x, 96 - y), so
            // the suit centred at (7.5, 21.5) lands at (63.5, 74.5).
            painter.translate(CardWidth, CardHeight);
            painter.rotate(180);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(SuitColour(suit));
        painter.drawPath(rank.translated(centreX, 4));
        DrawPip(painter, suit, QPointF(centreX, 21.5), 8.5, false);
        painter.restore();
    }
}

void DrawPips(QPainter &painter, CardValue value, CardSuit suit)
{
    for (const Pip &pip : PipLayout(value)) {
        // The single upper pip of a seven has row 0.25, so y is 17.5 + 0.25 * 61 = 32.75, midway
        // between the pairs at 17.5 and 48. A pip exactly in the middle counts with the upper half
        // for the last argument below.
        const qreal y = TopRow + pip.row * (BottomRow - TopRow);
        DrawPip(painter, suit, QPointF(pip.column, y), PipHeight, pip.row > 0.5);
    }
}

void DrawAce(QPainter &painter, CardSuit suit)
{
    const QPointF centre(CardWidth / 2.0, CardHeight / 2.0);
    if (suit == Spades) {
        // The ace of spades traditionally gets the showpiece: a big pip in a
        // thin ring.
        painter.save();
        painter.setPen(QPen(SuitBlack, 0.8));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 22, 22);
        painter.restore();
        DrawPip(painter, suit, centre, 34, false);
        return;
    }
    DrawPip(painter, suit, centre, 30, false);
}

} // namespace

QString FaceName(CardValue value, CardSuit suit)
{
    // Indexed by the suit's numeric value, which must be 0 to 3 in this order; suit 3 with value
    // 13 gives "H13".
    static const char letters[] = {'S', 'D', 'C', 'H'};
    return QChar(letters[suit]) + QString::number(value);
}

QImage DrawFace(CardValue value, CardSuit suit, int scale)
{
    QImage image = BlankCard(scale);
    QPainter painter;
    StartPainting(painter, image);
    if (value == 1)
        DrawAce(painter, suit);
    else if (value <= 10)
        DrawPips(painter, value, suit);
    else
        DrawCourt(painter, value, suit);
    // Painted after the middle so that the corner marks lie on top wherever the two overlap.
    DrawIndices(painter, value, suit);
    // Painting has to end before the image is handed to the caller.
    painter.end();
    return image;
}

} // namespace tarvik::cardart
