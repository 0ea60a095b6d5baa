/*
 * Reduces a picture to at most 16 or 256 colours and writes it as an uncompressed palette bitmap.
 * BuildPalette counts the distinct colours, keeps them as they are if they fit, and otherwise
 * splits them into boxes and refines the box means. WritePaletteBmp then builds headers, colour
 * table and pixel rows in one byte buffer, mapping each pixel to its nearest palette entry, and
 * opens the file only when the buffer is complete. The same Distance decides both the refinement
 * and the final mapping, so the palette is tuned to the measure that is used to apply it.
 */
#include "PaletteBmp.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace tarvik::cardart {
namespace {

// One distinct colour and the number of pixels that have it. Working on these instead of pixels
// keeps the cost tied to the number of colours.
struct Bin {
    QRgb colour;
    int count;
};

// Green weighs most, blue least, as the eye sees differences.
int Distance(QRgb a, QRgb b)
{
    // Alpha is ignored. The largest result is 9 * 255 * 255 = 585225, well within an int.
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int Channel(QRgb c, int channel)
{
    return channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
}

// Ties go to the lowest index because the comparison is strict. An empty palette gives 0.
int NearestIndex(const QVector<QRgb> &palette, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int d = Distance(palette[i], colour);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The average weighted by pixel count, rounded to nearest by adding half of n before dividing. Red
// 10 on three pixels and red 20 on one sum to 50, and (50 + 2) / 4 gives 13. The sums are 64-bit
// because 255 times the pixel count can pass the int range on a large picture. No bins at all give
// black.
QRgb Mean(const std::vector<Bin> &bins)
{
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (const Bin &bin : bins) {
        r += qint64(qRed(bin.colour)) * bin.count;
        g += qint64(qGreen(bin.colour)) * bin.count;
        b += qint64(qBlue(bin.colour)) * bin.count;
        n += bin.count;
    }
    if (n == 0)
        return qRgb(0, 0, 0);
    return qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
}

// The widest channel of a box and its extent.
std::pair<int, int> WidestChannel(const std::vector<Bin> &box)
{
    // Starting at -1 lets a box of one colour, whose range is 0, still choose a channel. On equal
    // ranges the earlier channel stays, red before green before blue.
    int bestChannel = 0, bestRange = -1;
    for (int channel = 0; channel < 3; ++channel) {
        int lo = 255, hi = 0;
        for (const Bin &bin : box) {
            lo = std::min(lo, Channel(bin.colour, channel));
            hi = std::max(hi, Channel(bin.colour, channel));
        }
        if (hi - lo > bestRange) {
            bestRange = hi - lo;
            bestChannel = channel;
        }
    }
    return {bestChannel, bestRange};
}

void PutLe16(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t((v >> 8) & 0xFF));
}

// Low half first, so 1078 (0x0436) is stored as 36 04 00 00.
void PutLe32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

} // namespace

// Returns no more than maxColours entries for a positive maxColours, and fewer when the picture
// has fewer colours; callers must not assume a full table.
QVector<QRgb> BuildPalette(const QImage &image, int maxColours)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> histogram;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // The top byte is forced to opaque so that equal colours share one key. The map also keeps
        // the colours sorted, which makes the result repeatable.
        for (int x = 0; x < rgb.width(); ++x)
            ++histogram[line[x] | 0xFF000000u];
    }
    std::vector<Bin> all;
    for (const auto &[colour, count] : histogram)
        all.push_back({colour, count});

    QVector<QRgb> palette;
    if (int(all.size()) <= maxColours) {
        for (const Bin &bin : all)
            palette.push_back(bin.colour);
        return palette;
    }

    // Median cut: split the box whose widest channel, weighted by its share of
    // the pixels, is the largest.
    std::vector<std::vector<Bin>> boxes{all};
    while (int(boxes.size()) < maxColours) {
        int pick = -1;
        double bestScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            // A box with a single colour cannot be divided.
            if (boxes[i].size() < 2)
                continue;
            int pixels = 0;
            for (const Bin &bin : boxes[i])
                pixels += bin.count;
            // The square root damps the pixel count, so a large flat area does not take every
            // split. A range of 99 over 400 pixels scores 100 * 20 = 2000 and beats a range of 199
            // over 64 pixels, at 200 * 8 = 1600.
            const double score = double(WidestChannel(boxes[i]).second + 1) *
                                 std::sqrt(double(pixels));
            if (score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        if (pick < 0)
            break;
        // Taken out into a local, so the iterators used for the two halves stay valid when boxes
        // grows.
        std::vector<Bin> box = std::move(boxes[pick]);
        const int channel = WidestChannel(box).first;
        std::sort(box.begin(), box.end(), [channel](const Bin &a, const Bin &b) {
            return Channel(a.colour, channel) < Channel(b.colour, channel);
        });
        int total = 0;
        for (const Bin &bin : box)
            total += bin.count;
        // Cuts after the colour at which half of the pixels are reached. The loop stops short of
        // the last colour, so both halves keep at least one: counts 5, 1, 1 cut after the first,
        // and counts 1, 1, 5 after the second.
        int running = 0;
        std::size_t cut = 1;
        for (std::size_t i = 0; i + 1 < box.size(); ++i) {
            running += box[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[pick] = std::vector<Bin>(box.begin(), box.begin() + long(cut));
        boxes.emplace_back(box.begin() + long(cut), box.end());
    }
    for (const auto &box : boxes)
        palette.push_back(Mean(box));

    // Eight rounds of refinement: every colour joins its nearest entry, then each entry moves to
    // the mean of its members. All colours are assigned before any entry moves. An entry that
    // attracts none keeps its value, since the mean of nothing would turn it black.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::vector<Bin>> members(std::size_t(palette.size()));
        for (const Bin &bin : all)
            members[std::size_t(NearestIndex(palette, bin.colour))].push_back(bin);
        for (int i = 0; i < palette.size(); ++i)
            if (!members[std::size_t(i)].empty())
                palette[i] = Mean(members[std::size_t(i)]);
    }
    return palette;
}

// Returns false with a message in error, which must not be null, for an unsupported depth or a
// failed open or write. On success error is left untouched.
bool WritePaletteBmp(const QImage &image, int bitsPerPixel, const QString &path,
                     QString *error)
{
    if (bitsPerPixel != 4 && bitsPerPixel != 8) {
        *error = QStringLiteral("only 4 or 8 bits per pixel");
        return false;
    }
    const int tableSize = 1 << bitsPerPixel;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QVector<QRgb> palette = BuildPalette(rgb, tableSize);

    const int width = rgb.width();
    const int height = rgb.height();
    // Bitmap rows are padded to a multiple of 4 bytes. A width of 71 takes 36 bytes at 4 bits per
    // pixel and 72 at 8.
    const int rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
    const std::uint32_t pixelBytes = std::uint32_t(rowBytes * height);
    // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per
    // table entry: 118 for 16 colours, 1078 for 256.
    const std::uint32_t offset = 14 + 40 + std::uint32_t(tableSize) * 4;

    std::vector<std::uint8_t> out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, offset + pixelBytes);
    PutLe32(out, 0);
    PutLe32(out, offset);

    PutLe32(out, 40);
    PutLe32(out, std::uint32_t(width));
    PutLe32(out, std::uint32_t(height)); // positive: rows bottom-up
    PutLe16(out, 1);
    PutLe16(out, std::uint32_t(bitsPerPixel));
    PutLe32(out, 0); // no compression
    PutLe32(out, pixelBytes);
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe32(out, 0); // colours used 0: the full table
    PutLe32(out, 0);

    // The table is written at full length, with black after the last palette entry, because offset
    // counts on tableSize entries. Each is stored as blue, green, red and a zero byte.
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        out.push_back(std::uint8_t(qBlue(c)));
        out.push_back(std::uint8_t(qGreen(c)));
        out.push_back(std::uint8_t(qRed(c)));
        out.push_back(0);
    }

    // Remembers the nearest entry for each colour, so the palette is searched once per distinct
    // colour and not once per pixel.
    std::map<QRgb, int> cache;
    for (int y = height - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Zero-filled for the padding and because the 4-bit case below merges its halves with OR.
        // The left pixel of a pair takes the high half: x = 4 and x = 5 share byte 2, high then
        // low.
        std::vector<std::uint8_t> row(std::size_t(rowBytes), 0);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x] | 0xFF000000u;
            auto found = cache.find(colour);
            if (found == cache.end())
                found = cache.emplace(colour, NearestIndex(palette, colour)).first;
            const auto index = std::uint8_t(found->second);
            if (bitsPerPixel == 8)
                row[std::size_t(x)] = index;
            else if (x % 2 == 0)
                row[std::size_t(x / 2)] |= std::uint8_t(index << 4);
            else
                row[std::size_t(x / 2)] |= index;
        }
        out.insert(out.end(), row.begin(), row.end());
    }

    // Opening truncates, so an earlier picture at this path is gone even if the write then fails.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    // A short write counts as a failure too, hence the comparison with the full size.
    if (file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) !=
        qint64(out.size())) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace tarvik::cardart
