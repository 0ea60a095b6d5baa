#pragma once

#include "trainer/Types.h"

#include <QColor>

namespace tarvik {

// ColorValue keeps red in the low byte, the reverse of QColor's 0xRRGGBB.
inline QColor ToQColor(ColorValue color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

inline ColorValue ToColorValue(const QColor &color)
{
    return ColorValue(color.red()) | ColorValue(color.green()) << 8 | ColorValue(color.blue()) << 16;
}

} // namespace tarvik
