#include "forms/WindowPictures.h"

#include "platform/JpegImage.h"
#include "platform/PictureResources.h"
#include "platform/ScaledPicture.h"

namespace tarvik {

namespace {

constexpr char kFolder[] = ":/window";

QImage PngPicture(const char *name, qreal devicePixelRatio)
{
    return LoadPictureResource(QString::fromLatin1(kFolder), QString::fromLatin1(name),
                               QStringLiteral(".png"), PictureScaleFor(devicePixelRatio));
}

QImage JpegPicture(const char *file, qreal devicePixelRatio)
{
    return LoadJpegResource(QString::fromLatin1(kFolder) + QLatin1Char('/') + QLatin1String(file),
                            PictureScaleFor(devicePixelRatio));
}

} // namespace

QImage MainBackgroundPicture(qreal devicePixelRatio)
{
    return JpegPicture("Background.jpg", devicePixelRatio);
}

QImage ShrinkButtonPicture(qreal devicePixelRatio)
{
    return PngPicture("ShrinkBtn", devicePixelRatio);
}

QImage ExpandButtonPicture(qreal devicePixelRatio)
{
    return PngPicture("ExpandBtn", devicePixelRatio);
}

QImage AboutPicture(qreal devicePixelRatio)
{
    return JpegPicture("About.jpg", devicePixelRatio);
}

} // namespace tarvik
