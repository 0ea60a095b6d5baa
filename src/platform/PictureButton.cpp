#include "platform/PictureButton.h"

#include <QIcon>
#include <QPixmap>

namespace tarvik {

PictureButton::PictureButton(QWidget *parent)
    : QPushButton(parent)
{
    setFixedSize(DefaultSize, DefaultSize);
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::SetGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    setIcon(QIcon(QPixmap::fromImage(glyph)));
    setIconSize(glyph.deviceIndependentSize().toSize());
}

} // namespace tarvik
