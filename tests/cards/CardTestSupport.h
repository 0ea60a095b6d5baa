#pragma once

#include "cards/CardWidget.h"
#include "support/ScriptedRandom.h"
#include "trainer/Random.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <vector>

namespace tarvik::test {

// Counts the paint events a widget receives and notes where it was each time.
class PaintRecorder : public QObject {
public:
    struct Paint {
        const QWidget *widget;
        QPoint pos;
    };

    explicit PaintRecorder(QObject *parent = nullptr) : QObject(parent) {}

    void Watch(QWidget *widget) { widget->installEventFilter(this); }
    int CountFor(const QWidget *widget) const
    {
        int n = 0;
        for (const Paint &p : paints)
            n += p.widget == widget;
        return n;
    }

    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (auto *w = qobject_cast<QWidget *>(watched))
                paints.push_back({w, w->pos()});
        }
        return false;
    }
};

// A random source that hands out scripted numbers and records what it was asked.
using RecordingRandom = ScriptedRandom;

// Handles everything pending, chains included: a show posts the show event,
// which in turn posts the paint request.
inline void Settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// What the window shows on the screen now, without painting anything anew.
inline QImage OnScreen(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage Rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The part of `screen` under a 71 x 96 card whose top-left is `at`.
inline QImage CardArea(const QImage &screen, QPoint at)
{
    return screen.copy(QRect(at, QSize(CardWidget::CardWidth, CardWidget::CardHeight)));
}

// Whether every pixel of `image` is `colour`.
inline bool IsPlain(const QImage &image, QColor colour)
{
    const QRgb want = colour.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != want)
                return false;
    return true;
}

} // namespace tarvik::test
