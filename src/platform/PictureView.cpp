#include "platform/PictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarvik {

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PictureView::SetPicture(const QImage &picture)
{
    m_picture = picture;
    FitToPicture();
    update();
}

void PictureView::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    FitToPicture();
}

void PictureView::FitToPicture()
{
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
}

QSize PictureView::sizeHint() const
{
    return m_picture.isNull() ? QWidget::sizeHint() : m_picture.deviceIndependentSize().toSize();
}

void PictureView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    // The release still comes here; passing the press on lets a window that is
    // dragged by its picture see it too.
    event->ignore();
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace tarvik
