#pragma once

#include <QImage>
#include <QString>
#include <QVector>

namespace tarvik::cardart {

// A palette of at most maxColours entries for the picture: median cut over its
// colour histogram, then a few rounds of k-means so that the colours the eye
// sees most (the big flat areas) come out exact.
QVector<QRgb> BuildPalette(const QImage &image, int maxColours);

// Writes the picture as an uncompressed bottom-up palette BMP with 4 or 8 bits
// per pixel and a full colour table (16 or 256 entries).
bool WritePaletteBmp(const QImage &image, int bitsPerPixel, const QString &path,
                     QString *error);

} // namespace tarvik::cardart
