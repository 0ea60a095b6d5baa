/*
 * Checks how pictures are found by folder, name, suffix and scale, and which error tells a missing
 * picture from one that can't be decoded. The tests write small bitmaps or junk files into a
 * temporary directory and load them back through LoadPictureResource. The last test goes through
 * LoadBitmapResource, which takes its folder from a setting that ScopedBitmapFolder changes for
 * the length of a block.
 */
#include "platform/PictureResources.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik {
namespace {

class PictureResourcesTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
    // directory to write to.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Returns the picture as written, for comparing with what is loaded. The three channels of the
    // fill differ and one pixel in the last column and row has its own colour, so swapped channels
    // or a flipped picture would show.
    QImage WritePicture(const QString &name)
    {
        QImage picture(7, 5, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        picture.setPixel(6, 4, qRgb(250, 1, 2));
        EXPECT_TRUE(picture.save(dir.filePath(name + ".bmp"), "BMP"));
        return picture;
    }

    QTemporaryDir dir;
};

TEST_F(PictureResourcesTest, MissingNameRaisesResourceNotFound)
{
    for (const QString &folder : {QStringLiteral(":/cards"), QStringLiteral(":/nowhere")}) {
        for (const QString &name : {QStringLiteral("S14"), QStringLiteral("s1"), QStringLiteral("")}) {
            try {
                LoadPictureResource(folder, name);
                ADD_FAILURE() << "no error for " << folder.toStdString() << "/" << name.toStdString();
            } catch (const EResNotFound &error) {
                EXPECT_EQ(std::string(error.what()), "Resource " + name.toStdString() + " not found");
                EXPECT_EQ(error.Name(), name);
            }
        }
    }
}

TEST_F(PictureResourcesTest, FindsAPictureByNameInAnyFolder)
{
    const QImage written = WritePicture("PIC");
    const QImage read = LoadPictureResource(dir.path(), "PIC");
    // QImage's comparison also looks at the pixel format, and the loader may return another one,
    // so the loaded picture is converted first.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), written);
    // The suffix is part of the lookup: only PIC.bmp exists, so asking for PIC.png finds nothing.
    EXPECT_THROW(LoadPictureResource(dir.path(), "PIC", ".png"), EResNotFound);
}

TEST_F(PictureResourcesTest, UndecodablePictureIsNotMistakenForAMissingOne)
{
    QFile junk(dir.filePath("JUNK.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Begins with the two letters of a bitmap's signature, so the file is only found out once the
    // rest is decoded.
    junk.write("BM this is no picture");
    junk.close();
    try {
        LoadPictureResource(dir.path(), "JUNK");
        ADD_FAILURE() << "junk decoded";
    } catch (const EResNotFound &) {
        ADD_FAILURE() << "junk reported missing";
    } catch (const EResUnreadable &error) {
        EXPECT_EQ(std::string(error.what()), "Resource JUNK is not a readable picture");
    }
}

TEST_F(PictureResourcesTest, AtScaleTwoReadsOnlyTheTwiceAsLargePicture)
{
    // The 1x file is junk: a load at scale 2 that decoded it too would fail.
    QFile junk(dir.filePath("CARD.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("BM this is no picture");
    junk.close();
    const QImage written = WritePicture("CARD@2x");

    const QImage read = LoadPictureResource(dir.path(), "CARD", ".bmp", 2);
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), written);
    EXPECT_EQ(read.devicePixelRatio(), 2.0);
    // The 7 x 5 pixels count as half as large on each side at ratio 2, which gives 3.5 x 2.5.
    EXPECT_EQ(read.deviceIndependentSize(), QSizeF(3.5, 2.5));
    // Proves that the ordinary file really is junk, without which the load at scale 2 would show
    // nothing.
    EXPECT_THROW(LoadPictureResource(dir.path(), "CARD", ".bmp", 1), EResUnreadable);
}

TEST_F(PictureResourcesTest, WithoutATwiceAsLargePictureScaleTwoFallsBackToTheOrdinaryOne)
{
    const QImage written = WritePicture("PIC");
    const QImage read = LoadPictureResource(dir.path(), "PIC", ".bmp", 2);
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), written);
    // The fallback keeps ratio 1, so it is drawn at its usual size and not at half of it.
    EXPECT_EQ(read.devicePixelRatio(), 1.0);
    EXPECT_THROW(LoadPictureResource(dir.path(), "NONE", ".bmp", 2), EResNotFound);
    WritePicture("ONLY2X@2x");
    EXPECT_THROW(LoadPictureResource(dir.path(), "ONLY2X", ".bmp", 1), EResNotFound)
        << "scale 1 never takes the 2x picture";
}

TEST_F(PictureResourcesTest, BitmapsOfOtherKindsStillLoad)
{
    // Qt writes a two-colour picture as a 1-bit bitmap, which the fast decoder leaves to Qt.
    QImage mono(9, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(4, 1, 1);
    ASSERT_TRUE(mono.save(dir.filePath("MONO.bmp"), "BMP"));
    const QImage read = LoadPictureResource(dir.path(), "MONO");
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), mono.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PictureResourcesTest, ScopedFolderRedirectsCardPicturesAndRestores)
{
    EXPECT_EQ(BitmapFolder(), ":/cards");
    const QImage written = WritePicture("STD1");
    {
        // The folder is put back when this object goes out of scope, which is why the block ends
        // before the last check.
        ScopedBitmapFolder folder(dir.path());
        EXPECT_EQ(LoadBitmapResource("STD1").convertToFormat(QImage::Format_RGB32), written);
        EXPECT_THROW(LoadBitmapResource("STD2"), EResNotFound);
    }
    EXPECT_EQ(BitmapFolder(), ":/cards");
}

} // namespace
} // namespace tarvik
