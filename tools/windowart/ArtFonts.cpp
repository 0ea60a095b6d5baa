/*
 * Loads the four faces from their files at one common size, and throws at the first that fails, so
 * a returned ArtFonts holds only valid fonts.
 */
#include "ArtFonts.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace tarvik {

namespace {

// From the URW base 35 set (Debian package fonts-urw-base35).
const QString kFontDir = QStringLiteral("/usr/share/fonts/opentype/urw-base35/");

QRawFont LoadFont(const char *file)
{
    const QString path = kFontDir + QString::fromLatin1(file);
    // Hinting would fit the outlines to the pixel grid at 200 pixels, and that distortion would
    // stay when the helpers scale them.
    QRawFont font(path, ArtFonts::kPixelSize, QFont::PreferNoHinting);
    if (!font.isValid()) {
        throw std::runtime_error("cannot load font " + path.toStdString() +
                                 " (install fonts-urw-base35)");
    }
    return font;
}

} // namespace

ArtFonts ArtFonts::Load()
{
    ArtFonts fonts;
    fonts.caption = LoadFont("NimbusRoman-BoldItalic.otf");
    fonts.digits = LoadFont("NimbusRoman-Bold.otf");
    fonts.upright = LoadFont("NimbusRoman-Regular.otf");
    fonts.script = LoadFont("Z003-MediumItalic.otf");
    return fonts;
}

} // namespace tarvik
