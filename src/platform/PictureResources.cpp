#include "platform/PictureResources.h"

#include "platform/ScaledPicture.h"

#include <QFile>

namespace tarvik {

namespace {

QString &CurrentBitmapFolder()
{
    static QString folder = QStringLiteral(":/cards");
    return folder;
}

} // namespace

EResNotFound::EResNotFound(const QString &name)
    : std::runtime_error(QStringLiteral("Resource %1 not found").arg(name).toStdString())
    , m_name(name)
{
}

EResUnreadable::EResUnreadable(const QString &name)
    : std::runtime_error(QStringLiteral("Resource %1 is not a readable picture").arg(name).toStdString())
{
}

QImage LoadPictureResource(const QString &folder, const QString &name, const QString &suffix,
                           int scale)
{
    // An empty name would otherwise find the folder itself.
    QString path = folder + QLatin1Char('/') + name + suffix;
    if (name.isEmpty())
        throw EResNotFound(name);
    if (scale != 1) {
        const QString scaled = ScaledPicturePath(path, scale);
        if (QFile::exists(scaled))
            path = scaled;
        else
            scale = 1; // a set without that scale: its 1x picture, enlarged by the painter
    }
    if (!QFile::exists(path))
        throw EResNotFound(name);
    // Named by its suffix, the format needs no guessing from the content.
    const QByteArray format = suffix.mid(1).toUpper().toLatin1();
    QImage picture(path, format.isEmpty() ? nullptr : format.constData());
    if (picture.isNull())
        throw EResUnreadable(name);
    picture.setDevicePixelRatio(scale);
    return picture;
}

QString BitmapFolder()
{
    return CurrentBitmapFolder();
}

QImage LoadBitmapResource(const QString &name, int scale)
{
    return LoadPictureResource(CurrentBitmapFolder(), name, QStringLiteral(".bmp"), scale);
}

ScopedBitmapFolder::ScopedBitmapFolder(const QString &folder)
    : m_previous(CurrentBitmapFolder())
{
    CurrentBitmapFolder() = folder;
}

ScopedBitmapFolder::~ScopedBitmapFolder()
{
    CurrentBitmapFolder() = m_previous;
}

} // namespace tarvik
