#include "platform/BmpImage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tarvik {

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 40; // BITMAPINFOHEADER; later headers only add fields
constexpr quint32 kUncompressed = 0;    // BI_RGB
constexpr qint32 kMaxSide = 1 << 14;    // far beyond any picture of ours

quint16 U16(const uchar *at)
{
    return static_cast<quint16>(at[0] | (at[1] << 8));
}

quint32 U32(const uchar *at)
{
    return static_cast<quint32>(at[0]) | (static_cast<quint32>(at[1]) << 8)
           | (static_cast<quint32>(at[2]) << 16) | (static_cast<quint32>(at[3]) << 24);
}

qint32 I32(const uchar *at)
{
    const quint32 value = U32(at);
    qint32 result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

} // namespace

QImage DecodeBmp(QByteArrayView data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    const qsizetype size = data.size();
    if (size < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const quint32 pixelOffset = U32(bytes + 10);
    const quint32 infoSize = U32(bytes + 14);
    const qint32 width = I32(bytes + 18);
    const qint32 storedHeight = I32(bytes + 22);
    const quint16 planes = U16(bytes + 26);
    const quint16 bitsPerPixel = U16(bytes + 28);
    const quint32 compression = U32(bytes + 30);
    const quint32 coloursUsed = U32(bytes + 46);

    if (infoSize < kInfoHeaderSize || infoSize > quint32(size) || planes != 1 || compression != kUncompressed)
        return {};
    if (bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return {};
    // INT_MIN has no positive counterpart; the bound below excludes it.
    if (width < 1 || width > kMaxSide || storedHeight == 0 || storedHeight < -kMaxSide || storedHeight > kMaxSide)
        return {};
    const bool bottomUp = storedHeight > 0;
    const qint32 height = bottomUp ? storedHeight : -storedHeight;

    // Rows are padded to whole 32-bit words.
    const qsizetype stride = ((qsizetype(width) * bitsPerPixel + 31) / 32) * 4;
    if (pixelOffset > quint64(size) || qsizetype(height) * stride > size - qsizetype(pixelOffset))
        return {};

    // An index beyond the table stays black, as a missing colour would.
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    if (bitsPerPixel <= 8) {
        const quint32 tableSize = 1u << bitsPerPixel;
        const quint32 count = coloursUsed == 0 ? tableSize : coloursUsed;
        const qsizetype tableStart = kFileHeaderSize + qsizetype(infoSize);
        if (count > tableSize || tableStart + qsizetype(count) * 4 > qsizetype(pixelOffset))
            return {};
        for (quint32 i = 0; i < count; ++i) {
            const uchar *entry = bytes + tableStart + i * 4; // blue, green, red, unused
            colours[i] = qRgb(entry[2], entry[1], entry[0]);
        }
    }

    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    for (qint32 y = 0; y < height; ++y) {
        const uchar *in = bytes + pixelOffset + qsizetype(bottomUp ? height - 1 - y : y) * stride;
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        switch (bitsPerPixel) {
        case 4: // two pixels a byte, the left one in the high half
            for (qint32 x = 0; x < width; ++x)
                out[x] = colours[(x % 2 == 0) ? in[x / 2] >> 4 : in[x / 2] & 0x0f];
            break;
        case 8:
            for (qint32 x = 0; x < width; ++x)
                out[x] = colours[in[x]];
            break;
        case 24:
            for (qint32 x = 0; x < width; ++x, in += 3)
                out[x] = qRgb(in[2], in[1], in[0]);
            break;
        default: // 32: blue, green, red and a byte that BI_RGB leaves unused
            for (qint32 x = 0; x < width; ++x, in += 4)
                out[x] = qRgb(in[2], in[1], in[0]);
            break;
        }
    }
    return picture;
}

} // namespace tarvik
