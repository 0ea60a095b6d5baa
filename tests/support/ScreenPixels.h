#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

namespace tarvik::test {

// Handles everything pending, chains included: a show posts the show event,
// which in turn posts the paint request.
inline void SettleEvents()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// What the screen shows of `area` of a widget: that part of its window's
// backing store. Unlike QWidget::grab(), it paints nothing anew, so a change
// that never asked for a repaint stays unseen.
inline QImage OnScreen(const QWidget *widget, const QRect &area)
{
    const QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, area.topLeft());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), area.width(), area.height())
        .toImage();
}

// How many pixels of two pictures differ; every pixel of both when the sizes do.
inline int DifferingPixels(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return x.width() * x.height() + y.width() * y.height();
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            count += x.pixel(col, row) != y.pixel(col, row);
    return count;
}

} // namespace tarvik::test
