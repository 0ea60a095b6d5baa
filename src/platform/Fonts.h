#pragma once

#include <QFont>
#include <QString>

namespace tarvik {

// The sans-serif face the program writes in, the first installed of "MS Sans
// Serif", Liberation Sans (the Debian package depends on it), Arimo and
// Arial; empty if none is. Their widths match, so texts fit their fixed
// boxes; other faces, DejaVu Sans say, run wider.
QString SansFamily();

// SansFamily at a pixel height, set without kerning or ligatures.
QFont SansFont(int pixels, bool bold);

} // namespace tarvik
