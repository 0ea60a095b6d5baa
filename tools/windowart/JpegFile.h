#pragma once

#include <QImage>
#include <QString>

namespace tarvik {

// Writes `image` as a baseline JPEG of the given quality, without chroma
// subsampling so that small coloured lettering stays sharp. Throws
// std::runtime_error when the file cannot be written.
void WriteJpeg(const QImage &image, const QString &path, int quality);

} // namespace tarvik
