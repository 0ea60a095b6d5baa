#pragma once

#include "trainer/Types.h"

#include <QColor>

namespace tarvik {

// TColor keeps red in the low byte, the reverse of QColor's 0xRRGGBB.
inline QColor ToQColor(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

inline TColor ToTColor(const QColor &color)
{
    return TColor(color.red()) | TColor(color.green()) << 8 | TColor(color.blue()) << 16;
}

} // namespace tarvik
