#pragma once

#include "platform/ScaledPicture.h"

#include <QImage>
#include <QPushButton>

namespace tarvik {

// A 27 x 27 push button that shows a picture and no caption. Space or Enter
// clicks it while it has the focus, as with every button of the program.
class PictureButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int DefaultSize = 27;

    explicit PictureButton(QWidget *parent);

    const QImage &Glyph() const { return m_glyph; }
    // The picture is shown at its own size (in device-independent pixels),
    // centred.
    void SetGlyph(const QImage &glyph);
    // The source's picture for the button's device pixel ratio, now and again
    // whenever the ratio changes.
    void SetGlyphSource(PictureSource source);

protected:
    bool event(QEvent *event) override;

private:
    void ShowGlyph(const QImage &glyph);
    void RefreshScaledGlyph();

    ScaledPicture m_scaled;
    QImage m_glyph;
};

} // namespace tarvik
