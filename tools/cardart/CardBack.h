#pragma once

#include "trainer/Types.h"

#include <QImage>
#include <QString>

namespace tarvik::cardart {

// The picture name of a back design: "STD1" to "HAND".
QString BackName(BackDesign design);

// Bits per pixel of the stored picture: the second fish scene keeps to 16
// colours, everything else has 256.
int BackBitsPerPixel(BackDesign design);

// The back of one design, 71 x 96 card pixels at the given scale.
QImage DrawBack(BackDesign design, int scale);

} // namespace tarvik::cardart
