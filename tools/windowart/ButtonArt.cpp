#include "ButtonArt.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvik {

namespace {

enum class Arrow { TowardsSquare, AwayFromSquare };

QImage DrawFrameWithArrow(int size, Arrow arrow, int scale)
{
    QImage image(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The window: a light pane in a one-pixel dark frame, on whole pixels so
    // that it stays crisp at this size.
    const QRect frame(1, 1, size - 2, size - 2);
    painter.fillRect(frame, QColor(40, 48, 56));
    const QRect pane = frame.adjusted(1, 1, -1, -1);
    painter.fillRect(pane, QColor(250, 252, 248));

    // Its top-left quarter, the compact window.
    const int side = pane.width() / 2;
    const QRect square(pane.topLeft(), QSize(side, side));
    QLinearGradient green(square.topLeft(), square.bottomRight());
    green.setColorAt(0, QColor(70, 200, 80));
    green.setColorAt(1, QColor(20, 140, 45));
    painter.fillRect(square, green);

    // A diagonal arrow across the lower-right quarter, its tip at the
    // square's corner or at the frame's far corner.
    const qreal near = square.right() + 1.5;
    const qreal far = pane.right() - 1.0;
    const qreal head = 6.0;
    const QPointF tip = arrow == Arrow::TowardsSquare ? QPointF(near, near) : QPointF(far, far);
    const QPointF tail = arrow == Arrow::TowardsSquare ? QPointF(far, far) : QPointF(near, near);
    const qreal back = arrow == Arrow::TowardsSquare ? 1.0 : -1.0; // from the tip to the tail
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(tail, tip + QPointF(back * 3, back * 3));
    QPainterPath headPath;
    headPath.moveTo(tip);
    headPath.lineTo(tip + QPointF(back * head, back * 1.0));
    headPath.lineTo(tip + QPointF(back * 1.0, back * head));
    headPath.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(headPath, Qt::black);
    return image;
}

} // namespace

QImage DrawShrinkButton(int scale)
{
    return DrawFrameWithArrow(26, Arrow::TowardsSquare, scale);
}

QImage DrawExpandButton(int scale)
{
    return DrawFrameWithArrow(27, Arrow::AwayFromSquare, scale);
}

} // namespace tarvik
