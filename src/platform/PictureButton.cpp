/*
 * Shows a picture as the icon of a fixed-size push button, either one given directly or one drawn
 * from a source. With a source, show events and possible pixel ratio changes lead to a refresh,
 * which fetches a picture only when the held one is stale.
 */
#include "platform/PictureButton.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QtDebug>

#include <exception>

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
    // Replaces any earlier source, whose picture a later refresh could otherwise put over this
    // glyph.
    m_scaled.SetSource({});
    ShowGlyph(glyph);
}

void PictureButton::SetGlyphSource(PictureSource source)
{
    m_scaled.SetSource(std::move(source));
    RefreshScaledGlyph();
}

void PictureButton::ShowGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    setIcon(QIcon(QPixmap::fromImage(glyph)));
    setIconSize(glyph.deviceIndependentSize().toSize());
}

void PictureButton::RefreshScaledGlyph()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_scaled.IsStale(ratio))
        return;
    // The old scale goes before the new one comes.
    m_glyph = QImage();
    setIcon(QIcon());
    m_scaled.Refresh(ratio);
    ShowGlyph(m_scaled.Picture());
}

bool PictureButton::event(QEvent *event)
{
    if (MayChangeDevicePixelRatio(*event) || event->type() == QEvent::Show) {
        // No exception may pass through Qt's event dispatch. If Refresh throws, the icon was
        // already cleared and the button stays blank.
        try {
            RefreshScaledGlyph();
        } catch (const std::exception &error) {
            qWarning("PictureButton: %s", error.what());
        }
    }
    return QPushButton::event(event);
}

} // namespace tarvik
