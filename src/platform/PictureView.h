#pragma once

#include "platform/ScaledPicture.h"

#include <QImage>
#include <QWidget>

namespace tarvik {

// A picture at the top-left corner, unscaled. Without a picture it draws
// nothing at all, so that a link area lets what lies behind it show through
// while it takes the clicks made on it.
class PictureView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
    explicit PictureView(QWidget *parent);

    const QImage &Picture() const { return m_picture; }
    // A picture at its own size in device-independent pixels.
    void SetPicture(const QImage &picture);
    // The source's picture for the control's device pixel ratio, now and
    // again whenever the ratio changes. Whatever the source throws now
    // comes out of here.
    void SetPictureSource(PictureSource source);

    // Keeps the control the size of its picture.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    QSize sizeHint() const override;

signals:
    // A left-button press and release, both over the control.
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void FitToPicture();
    // Takes the source's picture if the ratio has changed since it was drawn.
    void RefreshScaledPicture();

    ScaledPicture m_scaled;
    QImage m_picture;
    bool m_autoSize = false;
    bool m_pressed = false;
};

} // namespace tarvik
