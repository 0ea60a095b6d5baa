// The 64 card pictures compiled into tarvik_cards: every name is there, each is a
// 71 x 96 palette bitmap of the right depth, and the art tells the cards apart.
// Each has a 142 x 192 picture for dense screens beside it that shows the same
// card.
#include "platform/PictureResources.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

// Readable names for the parameters in failure messages.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}

namespace {

const char *const BackNames[] = {"STD1",    "STD2",  "FISHES1", "FISHES2",
                                 "BEACH",   "LEAVES1", "LEAVES2", "ROBOT",
                                 "ROSES",   "SHELL", "CASTLE",  "HAND"};

std::vector<QString> FaceNames()
{
    std::vector<QString> names;
    for (char suit : {'S', 'D', 'C', 'H'})
        for (int value = 1; value <= 13; ++value)
            names.push_back(QChar(suit) + QString::number(value));
    return names;
}

std::vector<QString> AllNames()
{
    std::vector<QString> names = FaceNames();
    for (const char *back : BackNames)
        names.push_back(QString::fromLatin1(back));
    return names;
}

QString ResourcePath(const QString &name)
{
    return QStringLiteral(":/cards/") + name + QStringLiteral(".bmp");
}

QString ResourcePath2x(const QString &name)
{
    return QStringLiteral(":/cards/") + name + QStringLiteral("@2x.bmp");
}

int Depth(const QString &name)
{
    return name == QStringLiteral("FISHES2") ? 4 : 8;
}

bool IsFace(const QString &name)
{
    return name.size() <= 3 && QStringLiteral("SDCH").contains(name[0]) && name[1].isDigit();
}

std::uint32_t Le32(const QByteArray &bytes, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[at + i]);
    return v;
}

std::uint16_t Le16(const QByteArray &bytes, int at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
}

// The share of white pixels in a strip down the left side, between the corner
// indices: plain card on a face, covered by the design on a back.
double WhiteShareOfLeftStrip(const QImage &image)
{
    int white = 0, all = 0;
    for (int y = 30; y < 66; ++y)
        for (int x = 4; x < 12; ++x, ++all)
            white += image.pixel(x, y) == qRgb(255, 255, 255);
    return double(white) / all;
}

class CardPicture : public ::testing::TestWithParam<QString> {};

// An uncompressed bottom-up palette BMP of this size with a full colour table.
void ExpectPaletteBitmap(const QString &path, QSize size, int depth)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no resource " << path.toStdString();
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 54);
    const int rowBytes = ((size.width() * depth + 31) / 32) * 4;
    const int tableBytes = 4 << depth;
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(bytes, 14), 40u) << "info header size";
    EXPECT_EQ(Le32(bytes, 18), std::uint32_t(size.width())) << "width";
    EXPECT_EQ(Le32(bytes, 22), std::uint32_t(size.height())) << "height, positive for bottom-up rows";
    EXPECT_EQ(Le16(bytes, 26), 1) << "planes";
    EXPECT_EQ(Le16(bytes, 28), depth) << "bits per pixel";
    EXPECT_EQ(Le32(bytes, 30), 0u) << "compression";
    EXPECT_EQ(Le32(bytes, 46), 0u) << "colours used: the full table";
    EXPECT_EQ(Le32(bytes, 10), std::uint32_t(54 + tableBytes)) << "pixel data offset";
    EXPECT_EQ(bytes.size(), 54 + tableBytes + rowBytes * size.height());

    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString() << " does not decode";
    EXPECT_EQ(image.size(), size);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), 1 << depth);
}

TEST_P(CardPicture, LoadsAsPaletteBitmapOfCardSize)
{
    ExpectPaletteBitmap(ResourcePath(GetParam()), QSize(71, 96), Depth(GetParam()));
}

TEST_P(CardPicture, HasATwiceAsLargePaletteBitmapOfTheSameDepth)
{
    ExpectPaletteBitmap(ResourcePath2x(GetParam()), QSize(142, 192), Depth(GetParam()));
}

TEST_P(CardPicture, FaceIsMostlyWhiteCardAndBackIsCoveredByItsDesign)
{
    const QString name = GetParam();
    const QImage image(ResourcePath(name));
    ASSERT_FALSE(image.isNull());
    if (IsFace(name))
        EXPECT_EQ(WhiteShareOfLeftStrip(image), 1.0) << name.toStdString() << " looks like a back";
    else
        EXPECT_LT(WhiteShareOfLeftStrip(image), 0.35) << name.toStdString() << " looks like a face";
}

INSTANTIATE_TEST_SUITE_P(All64, CardPicture, ::testing::ValuesIn(AllNames()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param.toStdString();
                         });

class FaceColour : public ::testing::TestWithParam<QString> {};

// The small suit symbol under the rank, in the top-left corner and turned
// round in the bottom-right one.
TEST_P(FaceColour, CornerSuitSymbolHasTheSuitsColour)
{
    const QString name = GetParam();
    const QImage image(ResourcePath(name));
    ASSERT_FALSE(image.isNull());
    const bool red = name[0] == 'D' || name[0] == 'H';
    for (QPoint probe : {QPoint(7, 21), QPoint(63, 74)}) {
        const QColor c = image.pixelColor(probe);
        if (red)
            EXPECT_TRUE(c.red() > 150 && c.green() < 80 && c.blue() < 80)
                << name.toStdString() << " at (" << probe.x() << ", " << probe.y()
                << ") is not red: " << c.name().toStdString();
        else
            EXPECT_TRUE(c.red() < 80 && c.green() < 80 && c.blue() < 80)
                << name.toStdString() << " at (" << probe.x() << ", " << probe.y()
                << ") is not black: " << c.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(All52, FaceColour, ::testing::ValuesIn(FaceNames()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param.toStdString();
                         });

TEST(CardPictures, AllSixtyFourAreDifferent)
{
    const std::vector<QString> names = AllNames();
    std::vector<QImage> images;
    for (const QString &name : names)
        images.push_back(QImage(ResourcePath(name)).convertToFormat(QImage::Format_RGB32));
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j])
                << names[i].toStdString() << " and " << names[j].toStdString()
                << " are the same picture";
}

// The mean difference per colour channel of two pictures of one size.
double MeanDifference(const QImage &a, const QImage &b)
{
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return double(sum) / (3.0 * a.width() * a.height());
}

// The program's own loader reads every picture at both scales into the
// format the screen draws without conversion, with the very pixels Qt's
// reader finds.
TEST(CardPictures, LoadedStraightIntoTheScreensFormatAsQtReadsThem)
{
    for (const QString &name : AllNames()) {
        for (int scale : {1, 2}) {
            QImage loaded = tarvik::LoadBitmapResource(name, scale);
            const QImage expected =
                QImage(scale == 1 ? ResourcePath(name) : ResourcePath2x(name)).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(loaded.format(), QImage::Format_RGB32) << name.toStdString() << " @" << scale;
            EXPECT_EQ(loaded.devicePixelRatio(), scale);
            loaded.setDevicePixelRatio(1);
            EXPECT_EQ(loaded, expected) << name.toStdString() << " @" << scale;
        }
    }
}

// Halved, each 2x picture is close to its own 1x picture, and closer to it
// than to any other card's: a 2x set drawn out of step (a card swapped, a
// design moved) shows here.
TEST(CardPictures, EachTwiceAsLargePictureShowsTheSameCard)
{
    const std::vector<QString> names = AllNames();
    std::vector<QImage> ones, halves;
    for (const QString &name : names) {
        ones.push_back(QImage(ResourcePath(name)).convertToFormat(QImage::Format_RGB32));
        halves.push_back(QImage(ResourcePath2x(name))
                             .convertToFormat(QImage::Format_RGB32)
                             .scaled(71, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(halves[i].size(), ones[i].size()) << names[i].toStdString();
        const double own = MeanDifference(halves[i], ones[i]);
        // Most come within 4; the fine lattices of the two standard backs
        // fall on other pixels once halved (up to about 17).
        EXPECT_LT(own, 20.0) << names[i].toStdString() << " at 2x is far from its 1x picture";
        for (std::size_t j = 0; j < names.size(); ++j) {
            if (j != i) {
                EXPECT_LT(own, MeanDifference(halves[i], ones[j]))
                    << names[i].toStdString() << " at 2x looks more like " << names[j].toStdString();
            }
        }
    }
}

} // namespace
