#pragma once

#include <QImage>
#include <QString>

namespace tarvik {

struct ArtFonts;

// The main window's background, 700 x 435: gradient, captions, and the beds,
// tiles, bars and panels that lie under the window's controls. `homeHost` is
// the address painted under the home-page link; `shrinkPicture` is copied
// under the shrink button.
QImage DrawMainBackground(const ArtFonts &fonts, const QString &homeHost,
                          const QImage &shrinkPicture);

} // namespace tarvik
