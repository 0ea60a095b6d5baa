#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <stdexcept>

namespace tarvik {

// A picture that is missing, damaged or not a JPEG at all.
class EJpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a whole JPEG file held in memory into an RGB32 image. Throws
// EJpegError with libjpeg's own explanation when the data cannot be decoded;
// damaged data that libjpeg would merely warn about counts as an error too,
// so a broken picture never shows up as a half-grey one.
QImage DecodeJpeg(const QByteArray &data);

// Reads and decodes a JPEG from a Qt resource (":/window/...") or a file.
// Throws EJpegError naming the path when it is missing or cannot be decoded.
QImage LoadJpegResource(const QString &path);

// The same at a scale: at 2 the file's 2x picture (NAME@2x.jpg beside it)
// with a device pixel ratio of 2, or the 1x one where there is none. Only the
// one file is decoded.
QImage LoadJpegResource(const QString &path, int scale);

} // namespace tarvik
