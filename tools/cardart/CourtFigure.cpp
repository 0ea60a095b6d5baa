#include "CourtFigure.h"

#include "CardCanvas.h"
#include "SuitShape.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace tarvik::cardart {
namespace {

// The frame in card pixels, and the scale of the figure drawing: the figure
// is drawn in units with the origin at the frame's centre, x from -50 to 50
// and its top half from y -96 to 0.
const QRectF Frame(14.5, 6.5, 42, 83);
constexpr qreal Unit = 0.42;

const QColor Gold(232, 176, 24);
const QColor CourtBlue(32, 72, 168);
const QColor Skin(252, 218, 178);
const QColor Ink(40, 30, 30);
const QColor Paper(255, 250, 236);

struct Palette {
    QColor robe;   // the suit colour
    QColor second; // sleeves, cap
    QColor trim;
};

void Fill(QPainter &p, const QPainterPath &path, const QColor &fill, qreal outline = 1.2)
{
    p.setPen(QPen(Ink, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// Shoulders and robe, with a gold band down the front.
void DrawRobe(QPainter &p, const Palette &c, qreal neckY)
{
    QPainterPath robe;
    robe.moveTo(-50, 0);
    robe.lineTo(-50, neckY + 22);
    robe.quadTo(-44, neckY + 4, -16, neckY);
    robe.lineTo(16, neckY);
    robe.quadTo(44, neckY + 4, 50, neckY + 22);
    robe.lineTo(50, 0);
    robe.closeSubpath();
    Fill(p, robe, c.robe);
    // Sleeves in the second court colour.
    Fill(p, Polygon({{-50, neckY + 22}, {-36, neckY + 8}, {-30, 0}, {-50, 0}}), c.second);
    Fill(p, Polygon({{50, neckY + 22}, {36, neckY + 8}, {30, 0}, {50, 0}}), c.second);
    Fill(p, Polygon({{-7, neckY}, {7, neckY}, {9, 0}, {-9, 0}}), c.trim);
    // Buttons on the band.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    for (qreal y = neckY + 10; y < -4; y += 12)
        p.drawEllipse(QPointF(0, y), 2.2, 2.2);
}

void DrawHead(QPainter &p, QPointF centre)
{
    Fill(p, Ellipse(centre, 15, 17), Skin);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(centre + QPointF(-6, -2), 2.4, 2.6);
    p.drawEllipse(centre + QPointF(6, -2), 2.4, 2.6);
    p.setPen(QPen(QColor(190, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-4.5, 9), centre + QPointF(4.5, 9));
}

void DrawKing(QPainter &p, const Palette &c)
{
    const QPointF head(0, -58);
    DrawRobe(p, c, -38);
    // Sceptre held to the side.
    p.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, -4), QPointF(38, -72));
    p.setPen(QPen(Gold, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, -4), QPointF(38, -72));
    Fill(p, Ellipse(QPointF(38, -77), 6, 6), Gold);
    DrawHead(p, head);
    // Full beard and moustache.
    QPainterPath beard;
    beard.moveTo(-15, -60);
    beard.quadTo(-16, -32, 0, -30);
    beard.quadTo(16, -32, 15, -60);
    beard.quadTo(9, -48, 0, -50);
    beard.quadTo(-9, -48, -15, -60);
    Fill(p, beard, QColor(120, 72, 36));
    // Crown: a band and three points with jewels.
    QPainterPath crown = Polygon({{-17, -68}, {-20, -94}, {-9, -80}, {0, -98},
                                  {9, -80}, {20, -94}, {17, -68}});
    Fill(p, crown, Gold);
    p.setPen(Qt::NoPen);
    p.setBrush(SuitRed);
    p.drawEllipse(QPointF(0, -75), 3.2, 3.2);
    p.setBrush(CourtBlue);
    p.drawEllipse(QPointF(-10, -74), 2.6, 2.6);
    p.drawEllipse(QPointF(10, -74), 2.6, 2.6);
}

void DrawQueen(QPainter &p, const Palette &c)
{
    const QPointF head(0, -60);
    // Long hair falling to the shoulders, behind everything else.
    QPainterPath hair;
    hair.moveTo(-24, -32);
    hair.quadTo(-30, -66, -16, -80);
    hair.quadTo(0, -88, 16, -80);
    hair.quadTo(30, -66, 24, -32);
    hair.closeSubpath();
    Fill(p, hair, QColor(236, 196, 60));
    DrawRobe(p, c, -38);
    DrawHead(p, head);
    // Tiara: a thin band rising to one jewel.
    QPainterPath tiara;
    tiara.moveTo(-14, -72);
    tiara.quadTo(0, -79, 14, -72);
    tiara.lineTo(9, -79);
    tiara.lineTo(0, -94);
    tiara.lineTo(-9, -79);
    tiara.closeSubpath();
    Fill(p, tiara, Gold);
    p.setPen(Qt::NoPen);
    p.setBrush(SuitRed);
    p.drawEllipse(QPointF(0, -83), 2.8, 2.8);
    // A flower held up at her side.
    p.setPen(QPen(QColor(40, 130, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-36, -4), QPointF(-36, -52));
    Fill(p, Ellipse(QPointF(-30, -30), 5, 2.6), QColor(60, 160, 70), 0.8);
    const QColor petal = c.robe == SuitRed ? QColor(250, 140, 170) : SuitRed;
    for (int i = 0; i < 5; ++i) {
        QTransform t;
        t.translate(-36, -60);
        t.rotate(i * 72);
        Fill(p, t.map(Ellipse(QPointF(0, -6), 4.5, 5.5)), petal, 0.8);
    }
    Fill(p, Ellipse(QPointF(-36, -60), 3, 3), Gold, 0.6);
}

void DrawJack(QPainter &p, const Palette &c)
{
    const QPointF head(0, -56);
    DrawRobe(p, c, -36);
    // A halberd over the shoulder.
    p.setPen(QPen(QColor(110, 70, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, -2), QPointF(38, -78));
    Fill(p, Polygon({{38, -96}, {44, -80}, {38, -76}, {32, -80}}), QColor(200, 200, 210), 1);
    // Short hair at the sides.
    Fill(p, Ellipse(head + QPointF(-14, 2), 5, 10), QColor(120, 72, 36), 1);
    Fill(p, Ellipse(head + QPointF(14, 2), 5, 10), QColor(120, 72, 36), 1);
    DrawHead(p, head);
    // A feather standing up from the cap, and the cap over it.
    QPainterPath feather;
    feather.moveTo(-6, -84);
    feather.cubicTo(-22, -100, -40, -98, -46, -88);
    feather.cubicTo(-34, -90, -20, -86, -6, -78);
    feather.closeSubpath();
    Fill(p, feather, QColor(40, 150, 70), 1);
    p.setPen(QPen(QColor(20, 90, 40), 0.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath quill;
    quill.moveTo(-6, -81);
    quill.quadTo(-26, -94, -44, -89);
    p.drawPath(quill);
    QPainterPath cap;
    cap.moveTo(-21, -68);
    cap.quadTo(-22, -90, 0, -90);
    cap.quadTo(22, -90, 21, -68);
    cap.closeSubpath();
    Fill(p, cap, c.second);
    Fill(p, Polygon({{-22, -70}, {22, -70}, {22, -65}, {-22, -65}}), c.trim, 1);
}

} // namespace

void DrawCourt(QPainter &painter, CardValue value, CardSuit suit)
{
    const Palette colours{SuitColour(suit) == SuitRed ? SuitRed : QColor(36, 36, 44),
                          CourtBlue, Gold};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paper);
    painter.drawRect(Frame);

    for (bool turned : {false, true}) {
        painter.save();
        painter.setClipRect(Frame);
        painter.translate(Frame.center());
        if (turned)
            painter.rotate(180);
        // Each half keeps to its own side of the divide.
        painter.setClipRect(QRectF(-Frame.width() / 2, -Frame.height() / 2,
                                   Frame.width(), Frame.height() / 2),
                            Qt::IntersectClip);
        painter.scale(Unit, Unit);
        switch (value) {
        case 11: DrawJack(painter, colours); break;
        case 12: DrawQueen(painter, colours); break;
        default: DrawKing(painter, colours); break;
        }
        painter.restore();
        // The suit pip in the frame's corner, beside the head.
        painter.save();
        painter.translate(Frame.center());
        if (turned)
            painter.rotate(180);
        DrawPip(painter, suit,
                QPointF(-Frame.width() / 2 + 5.5, -Frame.height() / 2 + 6), 8, false);
        painter.restore();
    }

    const QColor line = SuitColour(suit);
    painter.setPen(QPen(line, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Frame);
    painter.drawLine(QPointF(Frame.left(), Frame.center().y()),
                     QPointF(Frame.right(), Frame.center().y()));
    painter.restore();
}

} // namespace tarvik::cardart
