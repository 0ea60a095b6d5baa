/*
 * Checks DecodeBmp() against Qt's own BMP reader and against damaged input. MakeBmp() writes a
 * bitmap byte by byte from a pixel function, and PutLe() fills its header fields. Good bitmaps are
 * decoded by both readers and must give equal RGB32 images; a second test lets Qt write the file
 * instead. The refusal tests start from a bitmap known to decode, then shorten it or overwrite one
 * header field, and expect a null image.
 */
#include "platform/BmpImage.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace tarvik {
namespace {

// Writes the lowest `size` bytes of value, least significant first, and drops the rest. An offset
// of 1078 (0x436) in 4 bytes becomes 36 04 00 00. The array must already reach at + size.
void PutLe(QByteArray &bytes, qsizetype at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// An uncompressed bitmap: a 40-byte info header, a colour table of `colours`
// entries for 4 and 8 bits (colours used written as 0 when it is the full
// table), rows padded to words, bottom-up for a positive height. A pixel's
// value is an index or 0xRRGGBB, chosen by `pixel`.
QByteArray MakeBmp(int width, int height, int bits, int colours, const std::function<std::uint32_t(int, int)> &pixel)
{
    const int rows = height < 0 ? -height : height;
    // Rounds a row's bits up to whole 32-bit words, counted in bytes. Width 71 at 8 bits: (568 +
    // 31) / 32 = 18 words, so 72 bytes with one of padding.
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    const qsizetype table = bits <= 8 ? colours * 4 : 0;
    const qsizetype offset = 54 + table;
    // The zero fill is relied on: header fields not written below, such as the compression at 30,
    // stay 0, and the 4-bit pixels are ORed into empty bytes.
    QByteArray bytes(offset + stride * rows, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe(bytes, 2, std::uint32_t(bytes.size()), 4);
    PutLe(bytes, 10, std::uint32_t(offset), 4);
    PutLe(bytes, 14, 40, 4);
    PutLe(bytes, 18, std::uint32_t(width), 4);
    PutLe(bytes, 22, std::uint32_t(height), 4);
    PutLe(bytes, 26, 1, 2);
    PutLe(bytes, 28, std::uint32_t(bits), 2);
    PutLe(bytes, 46, bits <= 8 && colours != (1 << bits) ? std::uint32_t(colours) : 0, 4);
    for (int i = 0; i < colours && bits <= 8; ++i) {
        // Colours far apart, so a wrong index shows.
        bytes[54 + i * 4] = char(i * 37);
        bytes[54 + i * 4 + 1] = char(255 - i * 11);
        bytes[54 + i * 4 + 2] = char(i * 101);
    }
    for (int y = 0; y < rows; ++y) {
        // y counts from the top of the picture. With 96 rows and a positive height, y = 0 lands in
        // stored row 95; with a negative height it lands in row 0.
        const qsizetype row = offset + stride * (height > 0 ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = pixel(x, y);
            switch (bits) {
            case 4:
                // Two pixels share a byte, the left one in the high half. The value must be below
                // 16, or it would spill into its neighbour.
                bytes[row + x / 2] = char(bytes[row + x / 2] | (x % 2 == 0 ? value << 4 : value));
                break;
            case 8:
                bytes[row + x] = char(value);
                break;
            default:
                // A value of 0xRRGGBB written low byte first comes out as blue, green, red, the
                // order the format stores.
                PutLe(bytes, row + x * (bits / 8), value, 3);
                if (bits == 32)
                    bytes[row + x * 4 + 3] = char(0x5a); // unused by uncompressed 32-bit bitmaps
            }
        }
    }
    return bytes;
}

QImage QtReading(const QByteArray &bytes)
{
    return QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
}

struct Variant {
    const char *name;
    QByteArray bytes;
};

void PrintTo(const Variant &variant, std::ostream *os)
{
    *os << variant.name;
}

std::vector<Variant> Variants()
{
    const auto mixed = [](int x, int y) { return std::uint32_t((x * 7 + y * 3) % 256); };
    // The factors keep each channel within a byte for the sizes used here. At x = 4, y = 3 red is
    // 160, green 180 and blue 63, so no channel carries into the next.
    const auto rgb = [](int x, int y) { return std::uint32_t((x * 40) << 16 | (y * 60) << 8 | (x + y) * 9); };
    return {
        {"Card8BitFullTableBottomUp", MakeBmp(71, 96, 8, 256, mixed)},
        {"EightBitThreeColoursTopDown", MakeBmp(5, -3, 8, 3, [](int x, int y) { return std::uint32_t((x + y) % 3); })},
        {"FourBitOddWidth", MakeBmp(7, 5, 4, 16, [](int x, int y) { return std::uint32_t((x * 5 + y) % 16); })},
        {"FourBitTopDown", MakeBmp(3, -2, 4, 16, [](int x, int y) { return std::uint32_t(x * 4 + y); })},
        {"TwentyFourBitPaddedRows", MakeBmp(5, 4, 24, 0, rgb)},
        {"ThirtyTwoBit", MakeBmp(3, 2, 32, 0, rgb)},
        {"ThirtyTwoBitTopDown", MakeBmp(4, -3, 32, 0, rgb)},
        {"OnePixel", MakeBmp(1, 1, 8, 256, [](int, int) { return 200u; })},
    };
}

class BmpVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(BmpVariant, DecodesAsQtsReaderDoes)
{
    const QByteArray &bytes = GetParam().bytes;
    const QImage expected = QtReading(bytes);
    // A null expected image would point at MakeBmp(), not at the decoder, so it stops the test
    // before the two are compared.
    ASSERT_FALSE(expected.isNull()) << "the test's bitmap is not one Qt reads";
    const QImage decoded = DecodeBmp(bytes);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BmpVariant, ::testing::ValuesIn(Variants()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BmpImage, QtsOwnWritingDecodesTheSame)
{
    QImage indexed(9, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50), qRgb(0, 255, 0)});
    QImage rgb(6, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            rgb.setPixel(x, y, qRgb(x * 40, y * 50, 7));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            indexed.setPixel(x, y, uint((x + y) % 3));
    for (const QImage &picture : {indexed, rgb}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "BMP"));
        // The indexed picture is converted first because the decoder's result is RGB32 for palette
        // bitmaps too.
        EXPECT_EQ(DecodeBmp(bytes), picture.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(BmpImage, AnIndexBeyondAShortColourTableIsBlack)
{
    // The table holds two colours while the pixels run 0, 1, 2, 3, so the last two name no entry.
    // Entry 1 is blue 37, green 255 - 11 = 244, red 101, which is the colour expected at x = 1.
    const QByteArray bytes = MakeBmp(4, 1, 8, 2, [](int x, int) { return std::uint32_t(x); });
    const QImage decoded = DecodeBmp(bytes);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.pixel(1, 0), qRgb(101, 244, 37));
    EXPECT_EQ(decoded.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(decoded.pixel(3, 0), qRgb(0, 0, 0));
}

TEST(BmpImage, EveryCutShortCopyIsRefused)
{
    const QByteArray whole = MakeBmp(6, 4, 8, 256, [](int x, int y) { return std::uint32_t(x * y); });
    ASSERT_FALSE(DecodeBmp(whole).isNull());
    // The pixel rows end exactly at the end of the file, so losing even the last byte leaves a row
    // incomplete. The view shortens the data without copying it, and the loop stops before the
    // whole size, which is valid.
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_TRUE(DecodeBmp(QByteArrayView(whole.constData(), size)).isNull()) << size << " bytes";
}

// One header field overwritten: something this decoder does not take, or a
// contradiction. Each must come back null, without reading past the data.
struct BadField {
    const char *name;
    qsizetype at;
    std::uint32_t value;
    int size;
};

void PrintTo(const BadField &field, std::ostream *os)
{
    *os << field.name;
}

class BmpBadField : public ::testing::TestWithParam<BadField> {};

TEST_P(BmpBadField, IsRefused)
{
    // Sixteen colours put the pixels at 54 + 64 = 118, and four rows of 8 bytes end the file at
    // 150. The contradictions rest on this: a fifth row would need 158 bytes, and 200 colours
    // would end at 854, far behind the start of the pixels.
    QByteArray bytes = MakeBmp(6, 4, 8, 16, [](int x, int) { return std::uint32_t(x); });
    // Shows that the bitmap is accepted before the change, so the refusal below is owed to the one
    // overwritten field.
    ASSERT_FALSE(DecodeBmp(bytes).isNull());
    const BadField &field = GetParam();
    PutLe(bytes, field.at, field.value, field.size);
    EXPECT_TRUE(DecodeBmp(bytes).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BmpBadField,
    ::testing::Values(BadField{"NotBM", 0, 'B' | ('A' << 8), 2}, BadField{"RunLengthEncoded", 30, 1, 4},
                      BadField{"BitFields", 30, 3, 4}, BadField{"OneBit", 28, 1, 2},
                      BadField{"SixteenBits", 28, 16, 2}, BadField{"NoPlanes", 26, 0, 2},
                      BadField{"WidthZero", 18, 0, 4}, BadField{"WidthNegative", 18, std::uint32_t(-6), 4},
                      BadField{"WidthHuge", 18, 1u << 20, 4}, BadField{"HeightZero", 22, 0, 4},
                      BadField{"HeightMostNegative", 22, std::uint32_t(INT_MIN), 4},
                      BadField{"TallerThanTheData", 22, 5, 4}, BadField{"MoreColoursThanAByteNames", 46, 257, 4},
                      BadField{"ColourTableRunsIntoThePixels", 46, 200, 4},
                      BadField{"PixelsBeyondTheEnd", 10, 0x7fffffff, 4},
                      BadField{"PixelsBeyondTheEndUnsigned", 10, 0xfffffff0u, 4},
                      BadField{"InfoHeaderTooSmall", 14, 12, 4}, BadField{"InfoHeaderHuge", 14, 0xffffff00u, 4}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik
