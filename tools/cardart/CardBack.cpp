/*
 * Draws the pictures for the backs of playing cards, one per BackDesign, and gives each design its
 * short name and colour depth. DrawBack is the way in: it makes a blank card, clips the painter to
 * the area inside the margin, runs one Paint function, then lifts the clip and draws the card's
 * edge. The Paint functions build their scenes back to front in card units, so the order of the
 * calls decides what covers what. They share small helpers for filled shapes, frames, fish, weed
 * and leaves. Helpers that move or turn the painter restore it afterwards, but others leave their
 * pen and brush set, so code that follows must choose its own.
 */
#include "CardBack.h"

#include "CardCanvas.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <cstdint>

namespace tarvik::cardart {
namespace {

// The design area inside the white margin.
const QRectF Inner(4, 4, CardWidth - 8, CardHeight - 8);
// Corner radius of the clip in DrawBack. Thanks to that clip the pictures can fill plain
// rectangles and run shapes past the edge, and still come out with rounded corners and a clean
// margin.
constexpr qreal InnerRadius = 3;

// A fixed little generator so that scattered things land in the same place
// on every run.
class Scatter {
public:
    // The sequence depends on nothing but the seed and the number of calls made so far, so adding
    // a call in the middle of a picture shifts everything scattered after it.
    explicit Scatter(std::uint32_t seed) : m_state(seed) {}
    // Returns a value from lo up to, but not including, hi, apart from rounding.
    qreal Next(qreal lo, qreal hi)
    {
        // Unsigned arithmetic wraps at 32 bits, which is the modulus this generator relies on; a
        // signed type would overflow instead.
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat in short cycles, so the lowest 8 are dropped and
        // the upper 24 are scaled to a fraction below 1. With the 24 bits at half their range,
        // Next(-3, 3) gives 0.
        return lo + (hi - lo) * qreal(m_state >> 8) / qreal(1u << 24);
    }

private:
    std::uint32_t m_state;
};

// Fills a path and, if the outline is not fully transparent, strokes its edge. The pen and brush
// stay set on return: a line drawn straight after a call without an outline would not show, as the
// pen is then Qt::NoPen.
void Fill(QPainter &p, const QPainterPath &path, const QColor &fill,
          const QColor &outline = Qt::transparent, qreal width = 1)
{
    if (outline.alpha() == 0)
        p.setPen(Qt::NoPen);
    else
        p.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// A thin frame just inside the design area, as printed backs have.
void InnerFrame(QPainter &p, const QColor &colour, qreal inset = 2.5)
{
    p.setPen(QPen(colour, 1));
    // Without this the rectangle would be filled with the brush left by the last shape and hide
    // the finished picture.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(Inner.adjusted(inset, inset, -inset, -inset), 2, 2);
}

// Covers the area with two sets of 45-degree lines that cross into squares standing on their
// corners. The spacing is measured along the x axis and must be above zero, or the loop would not
// end.
void Lattice(QPainter &p, const QColor &ground, const QColor &line, qreal spacing,
             qreal width)
{
    p.fillRect(Inner, ground);
    p.setPen(QPen(line, width));
    // Each line moves CardHeight sideways on its way down, so the start has to lie that far left
    // of the card for the lower left corner to be covered too. What falls outside the design area
    // is cut off by the clip.
    for (qreal k = -CardHeight; k < CardWidth + CardHeight; k += spacing) {
        p.drawLine(QPointF(k, 0), QPointF(k + CardHeight, CardHeight));
        p.drawLine(QPointF(k, CardHeight), QPointF(k + CardHeight, 0));
    }
}

void PaintStandard1(QPainter &p)
{
    Lattice(p, QColor(28, 58, 150), QColor(130, 170, 240), 6, 1);
    InnerFrame(p, Qt::white);
    // A second frame further in than the default 2.5 makes a double border.
    InnerFrame(p, Qt::white, 5);
}

void PaintStandard2(QPainter &p)
{
    // A fine red hatch with a bolder white diamond lattice over it.
    Lattice(p, QColor(168, 20, 32), QColor(220, 96, 100), 3.5, 0.7);
    p.setPen(QPen(QColor(255, 236, 236), 1.2));
    // These lines move only 0.6 of the height sideways, so they are steeper than the hatch below
    // them. The diamonds come out 14 wide and 14 / 0.6, about 23, high.
    for (qreal k = -CardHeight; k < CardWidth + CardHeight; k += 14) {
        p.drawLine(QPointF(k, 0), QPointF(k + CardHeight * 0.6, CardHeight));
        p.drawLine(QPointF(k, CardHeight), QPointF(k + CardHeight * 0.6, 0));
    }
    InnerFrame(p, QColor(255, 236, 236), 2.5);
}

// A fish facing left or right: oval body, tail fin, eye.
void Fish(QPainter &p, QPointF centre, qreal length, const QColor &body,
          const QColor &fin, bool facingLeft, bool stripes = false)
{
    // The fish is drawn in its own coordinates, facing left and about 40 units long from nose at
    // -17 to tail at 22. Saving the painter keeps the move, mirror and scale from reaching the
    // next shape.
    p.save();
    p.translate(centre);
    if (!facingLeft)
        p.scale(-1, 1);
    // Scales the outlines along with the shape: a fish of length 30 is drawn at 0.75, so its 0.8
    // outline becomes 0.6 wide.
    p.scale(length / 40.0, length / 40.0);
    // The tail goes first so that the body covers its root; the back fin and the stripes come
    // after the body and lie on top of it.
    Fill(p, Polygon({{12, 0}, {22, -9}, {20, 0}, {22, 9}}), fin, QColor(40, 30, 20), 0.8);
    Fill(p, Ellipse(QPointF(-2, 0), 15, 8), body, QColor(40, 30, 20), 0.8);
    Fill(p, Polygon({{-4, -7}, {4, -12}, {6, -6}}), fin, QColor(40, 30, 20), 0.6);
    if (stripes) {
        p.setPen(QPen(QColor(20, 20, 20), 2.2));
        p.drawLine(QPointF(-6, -7), QPointF(-6, 7));
        p.drawLine(QPointF(3, -7.5), QPointF(3, 7.5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(-11, -2), 2.4, 2.4);
    p.setBrush(Qt::black);
    // The pupil sits half a unit nearer the nose than the white of the eye, so the fish looks
    // ahead, whichever way it is mirrored.
    p.drawEllipse(QPointF(-11.5, -2), 1.3, 1.3);
    p.restore();
}

void Bubbles(QPainter &p, std::initializer_list<QPointF> where)
{
    p.setPen(QPen(QColor(220, 240, 255), 0.8));
    p.setBrush(Qt::NoBrush);
    qreal r = 1.2;
    for (QPointF c : where) {
        p.drawEllipse(c, r, r);
        r = r > 2.2 ? 1.2 : r + 0.5;
    }
}

// Draws one swaying blade, 4 wide at the foot and ending in a point at the given height above the
// lower edge of the design area.
void Weed(QPainter &p, qreal x, qreal height, const QColor &colour)
{
    QPainterPath weed;
    const qreal bottom = Inner.bottom();
    weed.moveTo(x - 2, bottom);
    // Both sides bend left at 0.4 of the height and right at 0.6, so the blade curves as a whole.
    // The control points differ between the sides by 4 and 2 units, which gives the blade its
    // thickness.
    weed.cubicTo(x - 8, bottom - height * 0.4, x + 6, bottom - height * 0.6, x, bottom - height);
    weed.cubicTo(x + 8, bottom - height * 0.6, x - 4, bottom - height * 0.4, x + 2, bottom);
    weed.closeSubpath();
    Fill(p, weed, colour);
}

void PaintFishes1(QPainter &p)
{
    QLinearGradient water(Inner.topLeft(), Inner.bottomLeft());
    water.setColorAt(0, QColor(70, 160, 225));
    water.setColorAt(1, QColor(12, 52, 120));
    p.fillRect(Inner, water);
    // Sand and weed on the bottom.
    Fill(p, Polygon({{0, 84}, {30, 80}, {71, 85}, {71, 96}, {0, 96}}), QColor(214, 190, 130));
    Weed(p, 12, 26, QColor(40, 140, 70));
    Weed(p, 56, 34, QColor(30, 120, 60));
    Weed(p, 62, 20, QColor(60, 160, 80));
    Fish(p, QPointF(38, 24), 30, QColor(250, 140, 30), QColor(230, 90, 20), true);
    Fish(p, QPointF(24, 50), 24, QColor(250, 210, 40), QColor(230, 150, 20), false);
    Fish(p, QPointF(46, 68), 22, QColor(240, 100, 60), QColor(200, 50, 40), true);
    Bubbles(p, {{22, 16}, {19, 10}, {55, 44}, {58, 38}, {54, 32}});
    InnerFrame(p, QColor(255, 255, 255, 200), 2);
}

// Kept to a handful of flat colours: this picture is stored with 16.
void PaintFishes2(QPainter &p)
{
    p.fillRect(Inner, QColor(0, 128, 128));
    // Coral and rocks.
    Fill(p, Ellipse(QPointF(20, 94), 22, 10), QColor(96, 96, 96));
    Fill(p, Ellipse(QPointF(56, 96), 18, 12), QColor(96, 96, 96));
    QPainterPath coral;
    // The coral is a set of open strokes in one path. Each moveTo starts a new branch on a point
    // already reached, and the round caps of the pen hide the joint.
    coral.moveTo(50, 88);
    coral.lineTo(50, 74);
    coral.lineTo(44, 66);
    coral.moveTo(50, 78);
    coral.lineTo(58, 68);
    coral.moveTo(58, 68);
    coral.lineTo(58, 60);
    coral.moveTo(44, 66);
    coral.lineTo(44, 60);
    p.setPen(QPen(QColor(255, 64, 64), 3, Qt::SolidLine, Qt::RoundCap));
    // The path is open, but a brush would still fill it as if each branch were closed.
    p.setBrush(Qt::NoBrush);
    p.drawPath(coral);
    Weed(p, 14, 30, QColor(0, 160, 0));
    // A school of striped fish swimming the same way, and one big one.
    const QColor yellow(255, 224, 0);
    for (QPointF c : {QPointF(20, 18), QPointF(38, 14), QPointF(30, 28), QPointF(50, 26),
                      QPointF(42, 40)})
        Fish(p, c, 15, yellow, yellow, false, true);
    Fish(p, QPointF(34, 58), 34, QColor(0, 0, 192), yellow, true);
    InnerFrame(p, Qt::white, 2);
}

void PaintBeach(QPainter &p)
{
    // The sky is painted from the top of the design area down to 44, while the sea starts at 40
    // and covers the last strip, so no gap can show at the horizon.
    QLinearGradient sky(0, Inner.top(), 0, 44);
    sky.setColorAt(0, QColor(90, 170, 240));
    sky.setColorAt(1, QColor(190, 228, 250));
    p.fillRect(QRectF(Inner.left(), Inner.top(), Inner.width(), 40), sky);
    // Sun with rays.
    const QPointF sun(52, 18);
    p.setPen(QPen(QColor(255, 200, 40), 1.5, Qt::SolidLine, Qt::RoundCap));
    // Twelve rays, 30 degrees apart, from 9 to 13 units off the centre. The disc has radius 7,
    // which leaves a ring of sky between it and the rays.
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        p.drawLine(sun + 9 * QPointF(std::cos(a), std::sin(a)),
                   sun + 13 * QPointF(std::cos(a), std::sin(a)));
    }
    Fill(p, Ellipse(sun, 7, 7), QColor(255, 220, 50));
    // Sea with white wave crests.
    p.fillRect(QRectF(Inner.left(), 40, Inner.width(), 22), QColor(30, 110, 190));
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    for (qreal y : {46.0, 53.0}) {
        QPainterPath wave;
        wave.moveTo(0, y);
        // Each step of 12 adds a crest and a shallower trough that begin and end at height y, so
        // the pieces join. A quadratic curve goes half way to its control point: 1.5 up, then 1
        // down.
        for (qreal x = 0; x < CardWidth; x += 12)
            wave.quadTo(x + 3, y - 3, x + 6, y), wave.quadTo(x + 9, y + 2, x + 12, y);
        p.drawPath(wave);
    }
    // Sand, with the surf line curving across.
    QPainterPath sand;
    sand.moveTo(0, 62);
    sand.quadTo(35, 56, 71, 63);
    sand.lineTo(71, 96);
    sand.lineTo(0, 96);
    sand.closeSubpath();
    Fill(p, sand, QColor(238, 208, 140));
    // A beach umbrella.
    p.setPen(QPen(QColor(110, 80, 50), 1.5));
    // The pole comes before the shade, which hides its top: at x = 24 the straight lower edge of
    // the shade is at 57, just below the pole's end at 56.
    p.drawLine(QPointF(24, 56), QPointF(30, 86));
    QPainterPath shade;
    shade.moveTo(8, 62);
    shade.quadTo(20, 44, 40, 52);
    shade.closeSubpath();
    Fill(p, shade, QColor(230, 40, 40), QColor(140, 20, 20), 0.8);
    Fill(p, Polygon({{17, 51.5}, {24, 48}, {26, 58}}), Qt::white);
    // A starfish on the sand.
    QPainterPath star;
    // Ten corners, 36 degrees apart, take turns between the tips at radius 6 and the notches at
    // 2.5. The angle starts at -90 degrees, which is up because y grows downwards, so the first
    // tip is at (50, 72).
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal r = i % 2 == 0 ? 6 : 2.5;
        const QPointF pt(50 + r * std::cos(a), 78 + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    Fill(p, star, QColor(240, 120, 50), QColor(170, 70, 30), 0.6);
    InnerFrame(p, Qt::white, 2);
}

// A pointed leaf along the x axis from 0 to length, with its midrib.
void Leaf(QPainter &p, QPointF base, qreal angle, qreal length, qreal width,
          const QColor &colour, const QColor &rib)
{
    p.save();
    p.translate(base);
    // Angles are in degrees and turn clockwise on screen, since y grows downwards: 0 points right
    // and -90 up.
    p.rotate(angle);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    // The curves go half way to their control points, so width is the breadth of the whole leaf:
    // 3.6 gives 1.8 on either side of the midrib.
    leaf.quadTo(length * 0.4, -width, length, 0);
    leaf.quadTo(length * 0.4, width, 0, 0);
    Fill(p, leaf, colour);
    p.setPen(QPen(rib, 0.7));
    p.drawLine(QPointF(0, 0), QPointF(length * 0.9, 0));
    p.restore();
}

void PaintLeaves1(QPainter &p)
{
    // Sprigs of slender green leaves in pairs along slanting stems.
    p.fillRect(Inner, QColor(18, 70, 34));
    const QColor light(120, 196, 84), mid(70, 160, 64), rib(200, 240, 170);
    const QColor stem(150, 110, 50);
    for (int sprig = 0; sprig < 4; ++sprig) {
        // The stems start below the card, 24 apart, with the first one left of the edge, so that
        // leaning right they still fill the left side.
        const QPointF base(-6 + sprig * 24, 98);
        const qreal angle = -70; // the stems lean to the right
        // One step is 6 units along the stem, about (2.05, -5.64). Twenty of them rise about 113
        // units from y = 98 and so leave the card at the top.
        const QPointF step(6 * std::cos(angle * M_PI / 180), 6 * std::sin(angle * M_PI / 180));
        p.setPen(QPen(stem, 1.2));
        p.drawLine(base, base + 20 * step);
        // Every second step carries a pair of leaves, the right one a step further up. Here i / 2
        // counts the pairs, 0, 1, 2 and so on, and its parity swaps the two greens from pair to
        // pair.
        for (int i = 1; i < 19; i += 2) {
            const QPointF at = base + i * step;
            Leaf(p, at, angle - 50, 13, 3.6, (i / 2) % 2 ? light : mid, rib);
            Leaf(p, at + step, angle + 50, 13, 3.6, (i / 2) % 2 ? mid : light, rib);
        }
    }
    InnerFrame(p, QColor(230, 220, 150), 2);
}

// A broad, heart-shaped leaf with a stalk, tip along -y.
void BroadLeaf(QPainter &p, QPointF centre, qreal angle, qreal size, const QColor &colour)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // The blade is 20 units from notch to tip, so size is its length on the card, without the
    // stalk that sticks out below.
    p.scale(size / 20.0, size / 20.0);
    QPainterPath leaf;
    leaf.moveTo(0, 8);
    leaf.cubicTo(-14, 10, -14, -6, 0, -12);
    leaf.cubicTo(14, -6, 14, 10, 0, 8);
    Fill(p, leaf, colour, colour.darker(160), 0.8);
    p.setPen(QPen(colour.darker(170), 0.8));
    p.drawLine(QPointF(0, 13), QPointF(0, -9));
    p.drawLine(QPointF(0, 0), QPointF(-6, -5));
    p.drawLine(QPointF(0, 0), QPointF(6, -5));
    p.drawLine(QPointF(0, 4), QPointF(-7, 1));
    p.drawLine(QPointF(0, 4), QPointF(7, 1));
    p.restore();
}

void PaintLeaves2(QPainter &p)
{
    // Autumn leaves fallen on a pale ground.
    p.fillRect(Inner, QColor(246, 232, 196));
    const QColor colours[] = {QColor(214, 80, 30), QColor(236, 170, 30),
                              QColor(170, 40, 30), QColor(150, 100, 40)};
    Scatter s(7);
    int i = 0;
    // The row step must stay odd: y runs 6, 19, 32 and so on, and its parity shifts every other
    // row by 8, so rows start at x = 6 and x = 14 in turn. With an even step the leaves would
    // stand in columns.
    for (qreal y = 6; y < CardHeight; y += 13) {
        // The counter i carries on from row to row, so the four colours keep cycling instead of
        // starting afresh at each left edge.
        for (qreal x = (int(y) % 2) * 8 + 6; x < CardWidth; x += 17, ++i) {
            BroadLeaf(p, QPointF(x + s.Next(-3, 3), y + s.Next(-2, 2)), s.Next(-60, 60),
                      s.Next(12, 16), colours[i % 4]);
        }
    }
    InnerFrame(p, QColor(150, 90, 40), 2);
}

void PaintRobot(QPainter &p)
{
    p.fillRect(Inner, QColor(44, 56, 80));
    p.setPen(QPen(QColor(66, 82, 112), 0.8));
    for (qreal x = 8; x < CardWidth; x += 6)
        p.drawLine(QPointF(x, 0), QPointF(x, CardHeight));
    for (qreal y = 8; y < CardHeight; y += 6)
        p.drawLine(QPointF(0, y), QPointF(CardWidth, y));
    // Apart from the arms, the robot is symmetric about x = 35.5. To move or widen a part, change
    // its left and right numbers together: the head runs from 22 to 49, the body from 20 to 51.
    const QColor metal(190, 198, 210), edge(60, 66, 80);
    // Antenna.
    p.setPen(QPen(edge, 1.5));
    p.drawLine(QPointF(35.5, 18), QPointF(35.5, 11));
    Fill(p, Ellipse(QPointF(35.5, 10), 2.6, 2.6), QColor(240, 50, 40), edge, 0.8);
    // Head with eyes and a grille mouth.
    QPainterPath head;
    head.addRoundedRect(QRectF(22, 18, 27, 20), 4, 4);
    Fill(p, head, metal, edge);
    Fill(p, Ellipse(QPointF(29, 26), 4, 4), QColor(60, 220, 240), edge, 0.8);
    Fill(p, Ellipse(QPointF(42, 26), 4, 4), QColor(60, 220, 240), edge, 0.8);
    p.setPen(QPen(edge, 1));
    // The step 3.25 is exact in binary, so x lands on 42 itself and the fifth bar is drawn, right
    // below the centre of the eye.
    for (qreal x = 29; x <= 42; x += 3.25)
        p.drawLine(QPointF(x, 32), QPointF(x, 35));
    // Ears.
    p.fillRect(QRectF(19, 24, 3, 8), QColor(240, 180, 40));
    p.fillRect(QRectF(49, 24, 3, 8), QColor(240, 180, 40));
    // Body with a panel of lights.
    QPainterPath body;
    body.addRoundedRect(QRectF(20, 40, 31, 28), 3, 3);
    Fill(p, body, metal, edge);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(26, 45, 19, 12), 2, 2);
    Fill(p, panel, QColor(50, 60, 80), edge, 0.8);
    Fill(p, Ellipse(QPointF(31, 51), 2.2, 2.2), QColor(240, 60, 50));
    Fill(p, Ellipse(QPointF(35.5, 51), 2.2, 2.2), QColor(250, 210, 40));
    Fill(p, Ellipse(QPointF(40, 51), 2.2, 2.2), QColor(70, 210, 90));
    p.setPen(QPen(edge, 1));
    p.drawLine(QPointF(27, 62), QPointF(44, 62));
    // Arms, one raised in greeting, with claw hands.
    p.setPen(QPen(metal, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 44), QPointF(11, 32));
    p.drawLine(QPointF(52, 44), QPointF(59, 60));
    Fill(p, Ellipse(QPointF(10, 29), 3.2, 3.2), QColor(240, 180, 40), edge, 0.8);
    Fill(p, Ellipse(QPointF(60, 63), 3.2, 3.2), QColor(240, 180, 40), edge, 0.8);
    // Legs and feet.
    p.fillRect(QRectF(26, 68, 5, 10), metal.darker(115));
    p.fillRect(QRectF(40, 68, 5, 10), metal.darker(115));
    // Both feet can share one path because they don't overlap; under the default fill rule an
    // overlap would be left empty.
    QPainterPath feet;
    feet.addRoundedRect(QRectF(22, 78, 11, 5), 2, 2);
    feet.addRoundedRect(QRectF(38, 78, 11, 5), 2, 2);
    Fill(p, feet, QColor(240, 180, 40), edge, 0.8);
    InnerFrame(p, QColor(240, 180, 40), 2);
}

void Rose(QPainter &p, QPointF centre, qreal r)
{
    const QColor petal(206, 22, 46), fold(120, 0, 24);
    Fill(p, Ellipse(centre, r, r * 0.92), petal, fold, 0.8);
    // The petals folded inward: a spiral of arcs.
    p.setPen(QPen(fold, 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Three arcs of 220 degrees shrink to 0.75, 0.53 and 0.31 of the radius, each turned 120
    // degrees from the last so that the openings don't line up. Qt counts arc angles in sixteenths
    // of a degree, hence the factor 16.
    for (int i = 0; i < 3; ++i) {
        const qreal rr = r * (0.75 - i * 0.22);
        p.drawArc(QRectF(centre.x() - rr, centre.y() - rr, 2 * rr, 2 * rr), (i * 120 + 20) * 16,
                  220 * 16);
    }
}

void PaintRoses(QPainter &p)
{
    p.fillRect(Inner, QColor(24, 52, 36));
    Scatter s(11);
    // The last two roses lie across the edge of the design area and are cut by the clip, so the
    // pattern seems to run on.
    const QPointF where[] = {{18, 18}, {50, 30}, {22, 50}, {52, 66}, {20, 82}, {48, 92}, {44, 4}};
    for (QPointF c : where) {
        Leaf(p, c + QPointF(-2, 3), 150 + s.Next(-20, 20), 14, 4.5, QColor(70, 150, 70),
             QColor(30, 90, 40));
        Leaf(p, c + QPointF(2, 3), 20 + s.Next(-20, 20), 14, 4.5, QColor(60, 135, 60),
             QColor(30, 90, 40));
    }
    // A loop of its own, after the leaves are done, keeps the leaves of one rose from covering
    // another.
    for (QPointF c : where)
        Rose(p, c, 8);
    InnerFrame(p, QColor(230, 190, 120), 2);
}

void PaintShell(QPainter &p)
{
    QLinearGradient sea(Inner.topLeft(), Inner.bottomLeft());
    sea.setColorAt(0, QColor(110, 200, 220));
    sea.setColorAt(1, QColor(40, 120, 170));
    p.fillRect(Inner, sea);
    // A scallop: ribs fanning out from the hinge to a scalloped rim.
    const QPointF hinge(35.5, 72);
    const qreal radius = 34;
    const int ribs = 9;
    const qreal from = 200, to = 340; // degrees, measured on screen clockwise
    // Gives the point at distance r from the hinge in the direction of a rib; half steps lie
    // between ribs. Step 4.5 is 200 + 140 * 4.5 / 9 = 270 degrees, straight up on screen.
    auto at = [&](qreal step, qreal r) {
        const qreal a = (from + (to - from) * step / ribs) * M_PI / 180;
        return hinge + r * QPointF(std::cos(a), std::sin(a));
    };
    // The rim bulges out between the ribs.
    QPainterPath shell;
    shell.moveTo(hinge);
    // The rim runs through points at radius 32 with control points at 38 between them, which makes
    // one bulge per gap. The ribs drawn later end at the same 32, where two bulges meet.
    shell.lineTo(at(0, radius - 2));
    for (int i = 0; i < ribs; ++i)
        shell.quadTo(at(i + 0.5, radius + 4), at(i + 1, radius - 2));
    shell.closeSubpath();
    QRadialGradient tone(hinge, radius);
    tone.setColorAt(0, QColor(250, 210, 160));
    tone.setColorAt(1, QColor(244, 160, 110));
    p.setPen(QPen(QColor(170, 80, 40), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(tone);
    p.drawPath(shell);
    p.setPen(QPen(QColor(200, 110, 60), 1));
    for (int i = 1; i < ribs; ++i)
        p.drawLine(hinge, at(i, radius - 2));
    // Growth rings.
    p.setPen(QPen(QColor(220, 130, 80), 0.7));
    p.setBrush(Qt::NoBrush);
    // drawArc counts angles counterclockwise, while the fan is laid out clockwise, so both the
    // start and the span are negated.
    for (qreal r : {12.0, 20.0, 27.0})
        p.drawArc(QRectF(hinge.x() - r, hinge.y() - r, 2 * r, 2 * r), int(-from * 16),
                  int(-(to - from) * 16));
    // The two ears at the hinge.
    Fill(p, Polygon({{hinge.x() - 12, hinge.y() + 2}, {hinge.x() - 10, hinge.y() - 6},
                     {hinge.x(), hinge.y() - 2}, {hinge.x() + 10, hinge.y() - 6},
                     {hinge.x() + 12, hinge.y() + 2}, {hinge.x(), hinge.y() + 6}}),
         QColor(240, 170, 120), QColor(170, 80, 40), 1);
    // Sand below.
    Fill(p, Polygon({{0, 84}, {71, 82}, {71, 96}, {0, 96}}), QColor(232, 206, 150));
    InnerFrame(p, Qt::white, 2);
}

void PaintCastle(QPainter &p)
{
    QLinearGradient sky(Inner.topLeft(), Inner.bottomLeft());
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(180, 220, 250));
    p.fillRect(Inner, sky);
    Fill(p, Ellipse(QPointF(16, 14), 8, 3.5), Qt::white);
    Fill(p, Ellipse(QPointF(22, 12), 6, 4), Qt::white);
    Fill(p, Ellipse(QPointF(54, 22), 7, 3), Qt::white);
    // Hill.
    Fill(p, Ellipse(QPointF(35.5, 104), 50, 26), QColor(70, 150, 60));
    const QColor stone(176, 170, 160), edge(90, 84, 80);
    // Curtain wall with battlements.
    QPainterPath wall;
    wall.moveTo(18, 82);
    wall.lineTo(18, 50);
    // Each round draws one battlement and the gap after it. Seven steps of 5 take x from 18 to 53,
    // exactly the right end of the wall; another width needs a multiple of 5 to close without a
    // slanting edge.
    for (qreal x = 18; x < 53; x += 5) {
        wall.lineTo(x, 46);
        wall.lineTo(x + 2.5, 46);
        wall.lineTo(x + 2.5, 50);
        wall.lineTo(x + 5, 50);
    }
    wall.lineTo(53, 82);
    wall.closeSubpath();
    Fill(p, wall, stone, edge, 0.8);
    // Keep in the middle.
    QPainterPath keep;
    // The keep reaches down to 52, past the wall's top at 46 to 50, and is drawn later, so it
    // stands in front of the battlements.
    keep.addRect(QRectF(28, 32, 15, 20));
    Fill(p, keep, stone.lighter(106), edge, 0.8);
    Fill(p, Polygon({{26, 33}, {35.5, 18}, {45, 33}}), QColor(180, 40, 40), edge, 0.8);
    p.setPen(QPen(edge, 0.8));
    p.drawLine(QPointF(35.5, 18), QPointF(35.5, 10));
    Fill(p, Polygon({{35.5, 10}, {42, 12}, {35.5, 14}}), QColor(250, 210, 40));
    // Two round towers with pointed roofs.
    for (qreal x : {12.0, 53.0}) {
        QPainterPath tower;
        tower.addRect(QRectF(x, 40, 12, 42));
        Fill(p, tower, stone, edge, 0.8);
        Fill(p, Polygon({{x - 2, 41}, {x + 6, 24}, {x + 14, 41}}), QColor(180, 40, 40), edge, 0.8);
        Fill(p, Polygon({{x + 6, 24}, {x + 6, 18}, {x + 11, 20}}), QColor(250, 210, 40), edge, 0.5);
        QPainterPath window;
        window.addRoundedRect(QRectF(x + 4.5, 50, 3, 6), 1.5, 1.5);
        Fill(p, window, QColor(40, 36, 40));
    }
    // Gate.
    QPainterPath gate;
    gate.moveTo(30, 82);
    gate.lineTo(30, 68);
    gate.quadTo(35.5, 60, 41, 68);
    gate.lineTo(41, 82);
    gate.closeSubpath();
    Fill(p, gate, QColor(90, 56, 30), edge, 0.8);
    QPainterPath window;
    window.addRoundedRect(QRectF(34, 38, 3, 6), 1.5, 1.5);
    Fill(p, window, QColor(40, 36, 40));
    InnerFrame(p, Qt::white, 2);
}

void PaintHand(QPainter &p)
{
    QRadialGradient glow(QPointF(35.5, 48), 55);
    glow.setColorAt(0, QColor(120, 90, 200));
    glow.setColorAt(1, QColor(50, 30, 110));
    p.fillRect(Inner, glow);
    const QColor skin(248, 204, 164), line(160, 100, 70);
    // An open right hand, palm towards us, fingers spread.
    QPainterPath hand;
    hand.addRoundedRect(QRectF(20, 44, 31, 32), 10, 10);
    // The root of a finger, its length upwards from there, and its lean in degrees, where negative
    // leans left.
    struct Finger { qreal x, y, length, angle; };
    const Finger fingers[] = {{24.5, 48, 22, -10}, {32, 46, 27, -3}, {39.5, 46, 25, 4},
                              {46.5, 50, 19, 12}};
    for (const Finger &f : fingers) {
        QPainterPath finger;
        // The finger starts 4 units below its root, inside the palm, so that the two shapes
        // overlap and can merge.
        finger.addRoundedRect(QRectF(-3.6, -f.length, 7.2, f.length + 4), 3.6, 3.6);
        QTransform t;
        t.translate(f.x, f.y);
        t.rotate(f.angle);
        // Merging the parts into one path leaves a single outline around the hand; filled one by
        // one, each finger would show its edge across the palm. The turn is applied before the
        // move, so a finger pivots on its root.
        hand = hand.united(t.map(finger));
    }
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-4, -22, 8, 26), 4, 4);
    QTransform t;
    t.translate(24, 66);
    t.rotate(-48);
    hand = hand.united(t.map(thumb));
    // Wrist.
    QPainterPath wrist;
    wrist.addRect(QRectF(24, 72, 23, 20));
    hand = hand.united(wrist);
    Fill(p, hand, skin, line, 1.1);
    // Palm creases.
    p.setPen(QPen(line, 0.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath creases;
    creases.moveTo(27, 54);
    creases.quadTo(38, 58, 49, 54);
    creases.moveTo(25, 60);
    creases.quadTo(34, 62, 40, 60);
    creases.moveTo(28, 50);
    creases.quadTo(24, 62, 30, 72);
    p.drawPath(creases);
    // A cuff at the wrist.
    p.fillRect(QRectF(22, 82, 27, 10), QColor(240, 200, 60));
    InnerFrame(p, QColor(240, 200, 60), 2);
}

} // namespace

// Short name of a design. The design is used directly as an index, so the names must stand in the
// order of the enum and the value must be below BackDesignCount.
QString BackName(BackDesign design)
{
    static const char *const names[BackDesignCount] = {"STD1",   "STD2",    "FISHES1", "FISHES2",
                                                 "BEACH",  "LEAVES1", "LEAVES2", "ROBOT",
                                                 "ROSES",  "SHELL",   "CASTLE",  "HAND"};
    return QString::fromLatin1(names[design]);
}

// Four bits allow 16 colours, which is why PaintFishes2 has to do with a few flat ones and no
// gradient; the other designs get 8 bits, up to 256 colours.
int BackBitsPerPixel(BackDesign design)
{
    return design == Fishes2 ? 4 : 8;
}

QImage DrawBack(BackDesign design, int scale)
{
    QImage image = BlankCard(scale);
    QPainter painter;
    StartPainting(painter, image);
    QPainterPath area;
    area.addRoundedRect(Inner, InnerRadius, InnerRadius);
    painter.setClipPath(area);
    // A new design needs a case here as well as a name in BackName; without the case the result is
    // a blank card with just its edge.
    switch (design) {
    case Standard1: PaintStandard1(painter); break;
    case Standard2: PaintStandard2(painter); break;
    case Fishes1: PaintFishes1(painter); break;
    case Fishes2: PaintFishes2(painter); break;
    case Beach: PaintBeach(painter); break;
    case Leaves1: PaintLeaves1(painter); break;
    case Leaves2: PaintLeaves2(painter); break;
    case Robot: PaintRobot(painter); break;
    case Roses: PaintRoses(painter); break;
    case Shell: PaintShell(painter); break;
    case Castle: PaintCastle(painter); break;
    case Hand: PaintHand(painter); break;
    }
    // The edge lies outside the design area, so the clip has to go before it is drawn.
    painter.setClipping(false);
    DrawCardEdge(painter);
    // Painting has to end before the image is handed over: a QImage copied while a painter is
    // still active on it would need a full copy of its pixels.
    painter.end();
    return image;
}

} // namespace tarvik::cardart
