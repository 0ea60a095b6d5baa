#pragma once

#include <QRawFont>

namespace tarvik {

// The typefaces of the window pictures, read straight from their files so
// that the pictures never depend on which face fontconfig would pick. Each
// is loaded at ArtFonts::kPixelSize; the drawing helpers scale its outlines.
struct ArtFonts {
    static constexpr qreal kPixelSize = 200;

    QRawFont caption; // serif bold italic: painted captions, credits, addresses
    QRawFont digits;  // serif bold: the digits on the answer tiles
    QRawFont upright; // serif regular: the version line
    QRawFont script;  // calligraphic italic: the product's name and home page

    // Throws std::runtime_error naming the file that is missing or unusable.
    static ArtFonts Load();
};

} // namespace tarvik
