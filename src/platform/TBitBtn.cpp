/*
 * A fixed-size square push button that takes keyboard focus and shows its glyph at the image's
 * logical size, device pixel ratio included.
 */
#include "platform/TBitBtn.h"

#include <QIcon>
#include <QPixmap>

namespace tarvik {

TBitBtn::TBitBtn(QWidget *parent)
    : QPushButton(parent)
{
    setFixedSize(DefaultSize, DefaultSize);
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TBitBtn::SetGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    setIcon(QIcon(QPixmap::fromImage(glyph)));
    setIconSize(glyph.deviceIndependentSize().toSize());
}

} // namespace tarvik
