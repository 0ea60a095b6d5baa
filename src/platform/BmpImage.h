#pragma once

#include <QByteArrayView>
#include <QImage>

namespace tarvik {

// Decodes an uncompressed Windows bitmap held in memory (4 or 8 bits with
// a colour table, 24 or 32 bits; bottom-up or top-down rows) straight into
// an RGB32 image, the format the screen draws without conversion. Returns a
// null image for anything else: other variants (run-length encoded, bit
// fields, 1 bit), and data that is cut short or contradicts itself. Never
// reads outside data.
QImage DecodeBmp(QByteArrayView data);

} // namespace tarvik
