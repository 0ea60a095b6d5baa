#include "platform/PictureView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtDebug>

#include <exception>

namespace tarvik {

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PictureView::SetPicture(const QImage &picture)
{
    m_scaled.SetSource({});
    m_picture = picture;
    FitToPicture();
    update();
}

void PictureView::SetPictureSource(PictureSource source)
{
    m_picture = QImage();
    m_scaled.SetSource(std::move(source));
    RefreshScaledPicture();
}

void PictureView::RefreshScaledPicture()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_scaled.IsStale(ratio))
        return;
    m_picture = QImage(); // the old scale goes before the new one comes
    m_scaled.Refresh(ratio);
    m_picture = m_scaled.Picture();
    FitToPicture();
    update();
}

bool PictureView::event(QEvent *event)
{
    if (MayChangeDevicePixelRatio(*event) || event->type() == QEvent::Show) {
        try {
            RefreshScaledPicture();
        } catch (const std::exception &error) {
            qWarning("PictureView: %s", error.what());
        }
    }
    return QWidget::event(event);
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

void PictureView::paintEvent(QPaintEvent *event)
{
    // A ratio that changed without telling the widget (Qt 6.4 says nothing
    // when the screen itself changes its ratio) shows here at the latest.
    try {
        RefreshScaledPicture();
    } catch (const std::exception &error) {
        qWarning("PictureView: %s", error.what());
    }
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // A rectangle at a time: what the controls over a background leave of it
    // is seldom one rectangle, and Qt copies a picture straight into the
    // window only within a rectangular clip; any other clip is filled span by
    // span, split across its thread pool.
    for (const QRect &area : event->region()) {
        painter.setClipRect(area);
        painter.drawImage(0, 0, m_picture);
    }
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
