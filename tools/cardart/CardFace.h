#pragma once

#include "trainer/Types.h"

#include <QImage>
#include <QString>

namespace tarvik::cardart {

// The picture name of a face: suit letter and value, "S1" to "H13".
QString FaceName(TCardValue value, TCardSuit suit);

// The face of one card, 71 x 96.
QImage DrawFace(TCardValue value, TCardSuit suit);

} // namespace tarvik::cardart
