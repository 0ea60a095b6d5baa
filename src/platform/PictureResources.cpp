#include "platform/PictureResources.h"

#include "platform/BmpImage.h"
#include "platform/ScaledPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <optional>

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

namespace {

// The bytes of a picture file, or nothing when there is no such file. A
// picture compiled in uncompressed is read where it lies, without a copy.
class PictureBytes {
public:
    static std::optional<PictureBytes> Open(const QString &path)
    {
        PictureBytes bytes;
        if (path.startsWith(QLatin1Char(':'))) {
            QResource resource(path);
            // A folder has no data.
            if (!resource.isValid() || resource.data() == nullptr)
                return std::nullopt;
            if (resource.compressionAlgorithm() == QResource::NoCompression)
                bytes.m_view = QByteArrayView(reinterpret_cast<const char *>(resource.data()), resource.size());
            else
                bytes.m_view = bytes.m_copy = resource.uncompressedData();
            return bytes;
        }
        QFile file(path);
        if (!QFileInfo(file).isFile())
            return std::nullopt;
        if (file.open(QIODevice::ReadOnly))
            bytes.m_view = bytes.m_copy = file.readAll();
        return bytes; // a file that cannot be read is there, and unreadable
    }

    QByteArrayView View() const { return m_view; }

private:
    QByteArray m_copy;
    QByteArrayView m_view;
};

bool PictureExists(const QString &path)
{
    if (path.startsWith(QLatin1Char(':'))) {
        const QResource resource(path);
        return resource.isValid() && resource.data() != nullptr;
    }
    return QFileInfo(path).isFile();
}

} // namespace

QImage LoadPictureResource(const QString &folder, const QString &name, const QString &suffix,
                           int scale)
{
    // An empty name would otherwise find the folder itself.
    if (name.isEmpty())
        throw EResNotFound(name);
    QString path = folder + QLatin1Char('/') + name + suffix;
    if (scale != 1) {
        const QString scaled = ScaledPicturePath(path, scale);
        if (PictureExists(scaled))
            path = scaled;
        else
            scale = 1; // a set without that scale: its 1x picture, enlarged by the painter
    }
    const std::optional<PictureBytes> bytes = PictureBytes::Open(path);
    if (!bytes)
        throw EResNotFound(name);
    // Named by its suffix, the format needs no guessing from the content.
    const QByteArray format = suffix.mid(1).toUpper().toLatin1();
    QImage picture;
    // Bitmaps of the common kinds go straight into the format they are drawn
    // in; Qt's reader takes the rest.
    if (format == "BMP")
        picture = DecodeBmp(bytes->View());
    if (picture.isNull())
        picture.loadFromData(bytes->View(), format.isEmpty() ? nullptr : format.constData());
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
