#pragma once

#include <QImage>

namespace tarvik {

// The pictures of the two compact-mode buttons: a small window frame whose
// top-left quarter is a green square, with a black arrow towards that square
// (shrink, 26 x 26) or away from it (expand, 27 x 27). At scale 2 the
// pictures have twice the pixels and a device pixel ratio of 2.
QImage DrawShrinkButton(int scale);
QImage DrawExpandButton(int scale);

} // namespace tarvik
