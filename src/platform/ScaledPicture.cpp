#include "platform/ScaledPicture.h"

#include <QEvent>

namespace tarvik {

int PictureScaleFor(qreal devicePixelRatio)
{
    return devicePixelRatio >= 1.5 ? 2 : 1;
}

QString ScaledPicturePath(const QString &path, int scale)
{
    if (scale == 1)
        return path;
    // The suffix belongs to the file name, not to a dot in a folder's name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        dot = path.size();
    return path.left(dot) + QStringLiteral("@%1x").arg(scale) + path.mid(dot);
}

bool MayChangeDevicePixelRatio(const QEvent &event)
{
    // Qt 6.4 tells widgets of a new screen only; later versions also of a
    // new ratio on the same screen.
    if (event.type() == QEvent::ScreenChangeInternal)
        return true;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event.type() == QEvent::DevicePixelRatioChange)
        return true;
#endif
    return false;
}

void ScaledPicture::SetSource(PictureSource source)
{
    m_source = std::move(source);
    m_picture = QImage();
    m_ratio = 0;
}

bool ScaledPicture::IsStale(qreal devicePixelRatio) const
{
    return m_source && devicePixelRatio != m_ratio;
}

bool ScaledPicture::Refresh(qreal devicePixelRatio)
{
    if (!IsStale(devicePixelRatio))
        return false;
    // The old picture goes first: never two scales in memory at once.
    m_picture = QImage();
    m_picture = m_source(devicePixelRatio);
    m_ratio = devicePixelRatio;
    return true;
}

} // namespace tarvik
