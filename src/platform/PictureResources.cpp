#include "platform/PictureResources.h"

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

QImage LoadPictureResource(const QString &folder, const QString &name, const QString &suffix)
{
    // An empty name would otherwise find the folder itself.
    const QString path = folder + QLatin1Char('/') + name + suffix;
    if (name.isEmpty() || !QFile::exists(path))
        throw EResNotFound(name);
    // Named by its suffix, the format needs no guessing from the content.
    const QByteArray format = suffix.mid(1).toUpper().toLatin1();
    QImage picture(path, format.isEmpty() ? nullptr : format.constData());
    if (picture.isNull())
        throw EResUnreadable(name);
    return picture;
}

QString BitmapFolder()
{
    return CurrentBitmapFolder();
}

QImage LoadBitmapResource(const QString &name)
{
    return LoadPictureResource(CurrentBitmapFolder(), name);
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
