#pragma once

#include <QImage>
#include <QString>

namespace tarvik {

struct ArtFonts;

// The main window's background, 700 x 435: gradient, captions, and the beds,
// tiles, bars and panels that lie under the window's controls. `homeHost` is
// the address painted under the home-page link; `shrinkPicture` (of the same
// scale) is copied under the shrink button. At scale 2 the picture has twice
// the pixels and a device pixel ratio of 2.
QImage DrawMainBackground(const ArtFonts &fonts, const QString &homeHost,
                          const QImage &shrinkPicture, int scale);

} // namespace tarvik
