/*
 * Draws an image unscaled from the widget's top left corner and reports left clicks on it.
 * SetPicture and SetAutoSize both go through FitToPicture, so the order in which they are called
 * does not matter.
 */
#include "platform/TImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarvik {

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

void TImage::SetPicture(const QImage &picture)
{
    m_picture = picture;
    FitToPicture();
    update();
}

void TImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    FitToPicture();
}

void TImage::FitToPicture()
{
    // A null picture leaves the size as it is. An image of 200 x 100 pixels with device pixel
    // ratio 2 gives 100 x 50.
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
}

QSize TImage::sizeHint() const
{
    return m_picture.isNull() ? QWidget::sizeHint() : m_picture.deviceIndependentSize().toSize();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    // The release still comes here; passing the press on lets a window that is
    // dragged by its picture see it too.
    event->ignore();
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Cleared on every left release, so a press dragged off the picture does not count towards a
    // later click.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace tarvik
