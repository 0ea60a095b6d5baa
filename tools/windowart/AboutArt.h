#pragma once

#include <QImage>
#include <QString>

namespace tarvik {

struct ArtFonts;

// The web addresses the About picture shows, each under its link area.
struct AboutAddresses {
    QString home;
    QString contributor;
    QString maker;
};

// The About picture, 350 x 350: name, home page, version, credits and the
// maker's address. At scale 2 the picture has twice the pixels and a device
// pixel ratio of 2. Throws std::runtime_error if an address would stray
// outside the link area that lies over it.
QImage DrawAbout(const ArtFonts &fonts, const AboutAddresses &addresses, int scale);

} // namespace tarvik
