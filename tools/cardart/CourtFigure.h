#pragma once

#include "trainer/Types.h"

#include <QPainter>

namespace tarvik::cardart {

// The framed double-headed picture of a Jack (11), Queen (12) or King (13).
void DrawCourt(QPainter &painter, CardValue value, CardSuit suit);

} // namespace tarvik::cardart
