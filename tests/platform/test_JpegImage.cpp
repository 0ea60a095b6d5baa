/*
 * Builds small pictures in memory, encodes them with Qt's JPEG writer and checks what DecodeJpeg
 * and LoadJpegResource make of them. Good data must come back in the same size as opaque RGB32,
 * with colours compared through Near because JPEG is lossy. Bad data must end in EJpegError, and
 * the loader's error must also name the path. The loader tests write real files into a temporary
 * directory of their own, two of them to see which file a scale factor of 2 picks.
 */
#include "platform/JpegImage.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

using tarvik::DecodeJpeg;
using tarvik::EJpegError;
using tarvik::LoadJpegResource;

// Four flat quadrants: red, green, blue, white.
QImage Quadrants()
{
    // A new QImage holds undefined pixels, so the four rectangles must cover all of it: columns
    // 0-19 and 20-39, rows 0-14 and 15-29.
    QImage image(40, 30, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 15, QColor(255, 0, 0));
    painter.fillRect(20, 0, 20, 15, QColor(0, 255, 0));
    painter.fillRect(0, 15, 20, 15, QColor(0, 0, 255));
    painter.fillRect(20, 15, 20, 15, QColor(255, 255, 255));
    return image;
}

// Busy enough that the picture data outweighs the headers.
QImage Noise()
{
    QImage image(64, 64, QImage::Format_RGB32);
    // The fixed seed makes the same picture on every run. The product wraps modulo 2^32, which is
    // well defined for an unsigned type.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The shift leaves the upper 24 bits of the seed as the colour, and the OR sets the
            // top byte that RGB32 needs to be 0xff.
            image.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    return image;
}

QByteArray ToJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, since an ASSERT can only be used in a function returning void.
    // After a failed save the caller still goes on with whatever was written.
    EXPECT_TRUE(image.save(&buffer, "JPEG", 95)) << "Qt's JPEG writer is needed to make test data";
    return bytes;
}

::testing::AssertionResult Near(QRgb actual, QColor expected, int tolerance = 16)
{
    // The tolerance holds for each channel separately and includes its limit: with 16, a red of
    // 239 passes for 255 and 238 does not.
    const QColor a(actual);
    if (std::abs(a.red() - expected.red()) <= tolerance
        && std::abs(a.green() - expected.green()) <= tolerance
        && std::abs(a.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << a.name().toStdString() << ", expected about "
                                         << expected.name().toStdString();
}

// RGB32 holds 0xffRRGGBB: a pixel whose top byte is not 0xff is not one.
int PixelsNotOpaque(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // constScanLine gives the row without detaching the image, and reading whole 32-bit values
        // keeps the top byte that a colour comparison would not look at.
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] >> 24) != 0xff;
    }
    return count;
}

TEST(DecodeJpeg, KeepsSizeAndColours)
{
    const QImage decoded = DecodeJpeg(ToJpeg(Quadrants()));
    ASSERT_EQ(decoded.size(), QSize(40, 30));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    // The four points lie near the middle of their 20 x 15 quadrants, away from the borders where
    // compression mixes neighbouring colours.
    EXPECT_TRUE(Near(decoded.pixel(10, 7), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(decoded.pixel(30, 7), QColor(0, 255, 0)));
    EXPECT_TRUE(Near(decoded.pixel(10, 22), QColor(0, 0, 255)));
    EXPECT_TRUE(Near(decoded.pixel(30, 22), QColor(255, 255, 255)));
    EXPECT_EQ(PixelsNotOpaque(decoded), 0);
}

TEST(DecodeJpeg, GreyscalePictureComesOutAsRgb)
{
    QImage grey(16, 8, QImage::Format_Grayscale8);
    grey.fill(QColor(100, 100, 100));
    const QImage decoded = DecodeJpeg(ToJpeg(grey));
    ASSERT_EQ(decoded.size(), QSize(16, 8));
    // A flat grey has no borders to blur, so the tolerance can be 4: each channel must lie between
    // 96 and 104.
    EXPECT_TRUE(Near(decoded.pixel(8, 4), QColor(100, 100, 100), 4));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(PixelsNotOpaque(decoded), 0);
}

// The data comes from a function, so the JPEG and PNG cases are encoded when their test runs and
// not while the suite is being registered.
struct BadData {
    const char *name;
    QByteArray (*make)();
};

void PrintTo(const BadData &c, std::ostream *os) { *os << c.name; }

class DecodeJpegRejects : public ::testing::TestWithParam<BadData> {};

TEST_P(DecodeJpegRejects, WithAnErrorNotABlankImage)
{
    const QByteArray data = GetParam().make();
    try {
        const QImage image = DecodeJpeg(data);
        // Reached only if nothing was thrown. The image's size in the message shows what was
        // accepted by mistake.
        FAIL() << "decoded a " << image.width() << " x " << image.height() << " picture";
    } catch (const EJpegError &e) {
        EXPECT_NE(std::string(e.what()).find("JPEG"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, DecodeJpegRejects,
    ::testing::Values(
        BadData{"empty", [] { return QByteArray(); }},
        BadData{"garbage", [] { return QByteArray(500, '\x5a'); }},
        BadData{"header_only", [] { return ToJpeg(Quadrants()).left(20); }},
        // Cut inside the picture data, past every header: libjpeg on its own
        // would only warn and pad the rest with grey.
        BadData{"truncated", [] {
                    const QByteArray whole = ToJpeg(Noise());
                    // Multiplying before dividing keeps the cut at three quarters; 3 / 4 on its
                    // own would be 0 in integers.
                    return whole.left(whole.size() * 3 / 4);
                }},
        BadData{"png", [] {
                    QByteArray bytes;
                    QBuffer buffer(&bytes);
                    buffer.open(QIODevice::WriteOnly);
                    // A sound picture in another format: being readable as an image is not enough
                    // to be accepted.
                    Quadrants().save(&buffer, "PNG");
                    return bytes;
                }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LoadJpegResource, ReadsAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("picture.jpg");
    ASSERT_TRUE(Quadrants().save(path, "JPEG", 95));
    const QImage image = LoadJpegResource(path);
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_TRUE(Near(image.pixel(30, 22), QColor(255, 255, 255)));
}

TEST(LoadJpegResource, MissingPictureNamesThePath)
{
    try {
        // A path starting with ":/" is looked up in Qt's compiled-in resources, not on disk.
        LoadJpegResource(":/window/NoSuchPicture.jpg");
        FAIL() << "a missing picture loaded";
    } catch (const EJpegError &e) {
        EXPECT_NE(std::string(e.what()).find(":/window/NoSuchPicture.jpg"), std::string::npos)
            << e.what();
    }
}

TEST(LoadJpegResource, DamagedFileNamesThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("broken.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // QFile buffers its writes, so the file has to be closed before the loader opens it by path.
    file.close();
    try {
        LoadJpegResource(path);
        FAIL() << "a damaged picture loaded";
    } catch (const EJpegError &e) {
        EXPECT_NE(std::string(e.what()).find("broken.jpg"), std::string::npos) << e.what();
    }
}

TEST(LoadJpegResource, AtScaleTwoDecodesOnlyTheTwiceAsLargePicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The 1x file is damaged: decoding it as well would throw.
    QFile junk(dir.filePath("picture.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // The enlarged picture goes under the same base name with "@2x" before the extension, while
    // the load below asks for the plain name.
    ASSERT_TRUE(Quadrants().scaled(80, 60).save(dir.filePath("picture@2x.jpg"), "JPEG", 95));

    const QImage image = LoadJpegResource(dir.filePath("picture.jpg"), 2);
    EXPECT_EQ(image.size(), QSize(80, 60));
    // A ratio of 2 makes Qt draw the 80 x 60 pixels over 40 x 30 logical units, the size of the
    // ordinary picture.
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_TRUE(Near(image.pixel(60, 45), QColor(255, 255, 255)));
    // Shows that the plain file really is unreadable, so the load at scale 2 cannot have touched
    // it unnoticed.
    EXPECT_THROW(LoadJpegResource(dir.filePath("picture.jpg"), 1), EJpegError);
}

TEST(LoadJpegResource, WithoutATwiceAsLargePictureScaleTwoFallsBackToTheOrdinaryOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("picture.jpg");
    ASSERT_TRUE(Quadrants().save(path, "JPEG", 95));
    const QImage image = LoadJpegResource(path, 2);
    EXPECT_EQ(image.size(), QSize(40, 30));
    // The ratio must stay 1 here: with 2, the 40 x 30 picture would be drawn at half its size.
    EXPECT_EQ(image.devicePixelRatio(), 1.0);
}

} // namespace
