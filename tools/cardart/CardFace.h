#pragma once

#include "trainer/Types.h"

#include <QImage>
#include <QString>

namespace tarvik::cardart {

// The picture name of a face: suit letter and value, "S1" to "H13".
QString FaceName(CardValue value, CardSuit suit);

// The face of one card, 71 x 96 card pixels at the given scale.
QImage DrawFace(CardValue value, CardSuit suit, int scale);

} // namespace tarvik::cardart
