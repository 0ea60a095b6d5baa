/*
 * Checks the parts that fit pictures to a screen's device pixel ratio. PictureScaleFor turns a
 * ratio into a picture scale and ScaledPicturePath turns that scale into a file name.
 * ScaledPicture asks a source function for a picture when the ratio differs from the last one, and
 * MayChangeDevicePixelRatio tells which events make that question worthwhile.
 */
#include "platform/ScaledPicture.h"

#include <QEvent>

#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

struct RatioCase {
    qreal ratio;
    int scale;
};

class PictureScale : public ::testing::TestWithParam<RatioCase> {};

TEST_P(PictureScale, TwoFromOneAndAHalfUp)
{
    EXPECT_EQ(PictureScaleFor(GetParam().ratio), GetParam().scale) << "ratio " << GetParam().ratio;
}

// The values 1.49 and 1.5 stand on either side of the threshold, and 3.0 shows that the scale goes
// no higher than 2.
INSTANTIATE_TEST_SUITE_P(Ratios, PictureScale,
                         ::testing::Values(RatioCase{1.0, 1}, RatioCase{1.25, 1}, RatioCase{1.49, 1},
                                           RatioCase{1.5, 2}, RatioCase{2.0, 2}, RatioCase{3.0, 2}));

TEST(ScaledPicturePath, InsertsTheScaleBeforeTheFileSuffixOnly)
{
    // The folder set.v2 has a dot of its own: only a dot in the file name starts a suffix, so
    // NOSUFFIX gets its mark at the very end.
    const struct {
        const char *path;
        int scale;
        const char *expected;
    } cases[] = {
        {":/cards/S10.bmp", 1, ":/cards/S10.bmp"},
        {":/cards/S10.bmp", 2, ":/cards/S10@2x.bmp"},
        {":/window/Background.jpg", 2, ":/window/Background@2x.jpg"},
        {"/tmp/set.v2/STD1.bmp", 2, "/tmp/set.v2/STD1@2x.bmp"},
        {"/tmp/set.v2/NOSUFFIX", 2, "/tmp/set.v2/NOSUFFIX@2x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScaledPicturePath(QString::fromLatin1(c.path), c.scale), QString::fromLatin1(c.expected))
            << c.path << " at " << c.scale;
}

TEST(ScaledPicture, AsksTheSourceOncePerRatioAndKeepsOnlyTheLatestPicture)
{
    std::vector<qreal> asked;
    ScaledPicture picture;
    EXPECT_FALSE(picture.Refresh(1.0)) << "no source yet";
    picture.SetSource([&asked](qreal ratio) {
        asked.push_back(ratio);
        // The side is 10 pixels at ratio 1 and 20 at ratio 2, so the size tells for which ratio a
        // picture was drawn.
        QImage image(int(10 * ratio), int(10 * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        return image;
    });
    EXPECT_TRUE(picture.Picture().isNull()) << "nothing drawn before the first refresh";

    EXPECT_TRUE(picture.IsStale(1.0));
    EXPECT_TRUE(picture.Refresh(1.0));
    EXPECT_FALSE(picture.IsStale(1.0));
    EXPECT_FALSE(picture.Refresh(1.0)) << "same ratio: no new drawing";
    EXPECT_TRUE(picture.IsStale(2.0));
    EXPECT_TRUE(picture.Refresh(2.0));
    EXPECT_EQ(picture.Picture().size(), QSize(20, 20));
    EXPECT_EQ(picture.Picture().devicePixelRatio(), 2.0);
    // Going back to ratio 1 is a new drawing, because the first picture was replaced by the one
    // for ratio 2. Hence three entries in the list below.
    EXPECT_TRUE(picture.Refresh(1.0));
    EXPECT_EQ(picture.Picture().size(), QSize(10, 10));
    EXPECT_EQ(asked, (std::vector<qreal>{1.0, 2.0, 1.0}));

    // An empty source also drops the picture held, and a refresh then has nothing to ask.
    picture.SetSource({});
    EXPECT_TRUE(picture.Picture().isNull());
    EXPECT_FALSE(picture.Refresh(2.0));
}

TEST(ScaledPicture, ScreenChangesAreRatioChanges)
{
    EXPECT_TRUE(MayChangeDevicePixelRatio(QEvent(QEvent::ScreenChangeInternal)));
    EXPECT_FALSE(MayChangeDevicePixelRatio(QEvent(QEvent::Move)));
    EXPECT_FALSE(MayChangeDevicePixelRatio(QEvent(QEvent::Paint)));
}

} // namespace
} // namespace tarvik
