#pragma once

#include <QImage>

namespace tarvik {

// The window pictures compiled in (resources/window), each for a device
// pixel ratio: the 2x file on a dense screen, else the 1x one. Only the file
// of that scale is decoded. All of them fit PictureSource.

// The main window's background, 700 x 435. Throws EJpegError.
QImage MainBackgroundPicture(qreal devicePixelRatio);
// The compact-mode buttons' pictures, 26 x 26 and 27 x 27. Throw EResNotFound.
QImage ShrinkButtonPicture(qreal devicePixelRatio);
QImage ExpandButtonPicture(qreal devicePixelRatio);
// The About window's picture, 350 x 350. Throws EJpegError.
QImage AboutPicture(qreal devicePixelRatio);

} // namespace tarvik
