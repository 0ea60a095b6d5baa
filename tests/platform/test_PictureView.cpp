/*
 * Checks how PictureView draws its picture, sizes itself, reports clicks and asks a picture source
 * for a new picture. The fixture puts a 60 x 40 view at (10, 10) on a window of a known colour, so
 * a pixel of that colour means the view drew nothing there. Most checks read a grab of the window,
 * whose coordinates are the view's plus 10. The last test reads the real screen instead, since
 * only there would a part that was not repainted show.
 */
#include "platform/PictureView.h"
#include "support/ScreenPixels.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using tarvik::PictureView;

// Differs from the pictures' colours, so a background pixel can't be taken for a drawn one.
const QColor Behind(30, 60, 90);

class ImageOnWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(100, 80);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Behind);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        image = new PictureView(window.get());
        image->setGeometry(10, 10, 60, 40);
    }

    QImage Grab() const { return window->grab().toImage(); }

    static QImage Picture(QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }

    std::unique_ptr<QWidget> window;
    PictureView *image = nullptr;
};

TEST_F(ImageOnWindow, DrawsThePictureUnscaledAtTheTopLeft)
{
    image->SetPicture(Picture({20, 10}, Qt::red));
    EXPECT_EQ(image->size(), QSize(60, 40)) << "no AutoSize: the size stays";
    const QImage shot = Grab();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
    // The last pixel of the picture: it is 20 x 10 and starts at (10, 10), so it ends at (29, 19).
    // The next two checks look one pixel past its right and lower edges.
    EXPECT_EQ(shot.pixelColor(29, 19), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(30, 10), Behind) << "not stretched across";
    EXPECT_EQ(shot.pixelColor(10, 20), Behind) << "not stretched down";
}

TEST_F(ImageOnWindow, WithoutAPictureEverythingBehindShowsThrough)
{
    const QImage shot = Grab();
    // The first and last points are opposite corners of the view, which covers 10 to 69 across and
    // 10 to 49 down.
    for (const QPoint p : {QPoint(10, 10), QPoint(40, 30), QPoint(69, 49)})
        EXPECT_EQ(shot.pixelColor(p), Behind) << p.x() << "," << p.y();
}

TEST_F(ImageOnWindow, AutoSizeFollowsThePicture)
{
    image->SetAutoSize(true);
    EXPECT_EQ(image->size(), QSize(60, 40)) << "no picture yet";
    image->SetPicture(Picture({35, 25}, Qt::green));
    EXPECT_EQ(image->size(), QSize(35, 25));
    image->SetPicture(Picture({50, 12}, Qt::green));
    EXPECT_EQ(image->size(), QSize(50, 12));
}

TEST_F(ImageOnWindow, ClickNeedsPressAndReleaseOverIt)
{
    QSignalSpy clicks(image, &PictureView::clicked);
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);

    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
    // The view is 60 wide, so x = 65 lies outside it. The release is still sent to the view, which
    // must decide by the position.
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(65, 5));
    EXPECT_EQ(clicks.count(), 1) << "released outside";

    QTest::mouseClick(image, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1) << "right button";
}

TEST_F(ImageOnWindow, SourcedPictureIsDrawnForTheWidgetsRatioOnlyWhenItChanges)
{
    std::vector<qreal> asked;
    image->SetAutoSize(true);
    image->SetPictureSource([&asked](qreal ratio) {
        asked.push_back(ratio);
        // The pixels grow with the ratio and the picture carries that ratio, so its size on the
        // window stays 20 x 10, which is what AutoSize must follow.
        QImage picture(QSize(20, 10) * ratio, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.setDevicePixelRatio(ratio);
        return picture;
    });
    EXPECT_EQ(asked, (std::vector<qreal>{1.0})) << "drawn at once, for this screen";
    EXPECT_EQ(image->size(), QSize(20, 10));

    // Shown, moved to another screen of the same ratio, painted: nothing new.
    QEvent screenChange(QEvent::ScreenChangeInternal);
    // sendEvent delivers before it returns, so a new question to the source would already be in
    // the list at the checks below.
    QCoreApplication::sendEvent(image, &screenChange);
    EXPECT_EQ(Grab().pixelColor(29, 19), QColor(Qt::red));
    EXPECT_EQ(asked.size(), 1u);

    // A picture set outright ends the source.
    image->SetPicture(Picture({8, 8}, Qt::green));
    QCoreApplication::sendEvent(image, &screenChange);
    EXPECT_EQ(image->Picture().size(), QSize(8, 8));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ImageOnWindow, ASourceThatFailsLaterLeavesTheControlBlank)
{
    // Counts the questions: one from SetPictureSource itself, whose error is thrown on to the
    // caller, and at least one more from painting.
    int calls = 0;
    EXPECT_THROW(image->SetPictureSource([&calls](qreal) -> QImage {
        ++calls;
        throw std::runtime_error("no picture");
    }),
                 std::runtime_error)
        << "the first failure reaches the caller";
    // Painting asks again and must survive the failure.
    const QImage shot = Grab();
    EXPECT_EQ(shot.pixelColor(10, 10), Behind);
    EXPECT_GE(calls, 2);
}

// Opaque controls over the picture leave a region of several rectangles to
// draw; a new picture must reach every part of it on the screen, and the
// controls must stay untouched.
TEST_F(ImageOnWindow, ANewPictureReachesEveryPartAroundOpaqueControlsOverIt)
{
    // Each pixel has its own red and green, at most 59 * 4 = 236 and 39 * 6 = 234, so a shifted
    // part shows. The blue is 0 in the first picture and 200 in the second, so a stale part shows
    // too.
    const auto gradient = [](int shade) {
        QImage picture(60, 40, QImage::Format_RGB32);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 6, shade));
        return picture;
    };
    image->SetPicture(gradient(0));
    // In window coordinates. The first lies wholly inside the view, the second reaches below its
    // lower edge and the third starts left of it, so the region left to draw is cut up in
    // different ways.
    std::vector<QRect> covers = {{20, 15, 10, 10}, {50, 30, 15, 30}, {5, 40, 20, 5}};
    for (const QRect &cover : covers) {
        auto *control = new QWidget(window.get());
        control->setGeometry(cover);
        control->setAutoFillBackground(true); // opaque: nothing under it is drawn
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The first picture must be on the screen before the second is set, or no old pixels could be
    // left behind.
    tarvik::test::SettleEvents();

    const QImage next = gradient(200);
    image->SetPicture(next);
    tarvik::test::SettleEvents();

    const QImage screen = tarvik::test::OnScreen(image, image->rect());
    int checked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            // The covers are given in window coordinates, the screen picture in the view's own, so
            // each point is mapped before the test.
            const QPoint inWindow = image->mapTo(window.get(), QPoint(x, y));
            bool covered = false;
            for (const QRect &cover : covers)
                covered = covered || cover.contains(inWindow);
            if (covered) {
                ASSERT_EQ(QColor(screen.pixel(x, y)), window->palette().color(QPalette::Window))
                    << "drawn over a control at " << x << "," << y;
                continue;
            }
            // A fatal check, so a wrong repaint stops at its first pixel instead of reporting up
            // to 2400 of them.
            ASSERT_EQ(screen.pixel(x, y), next.pixel(x, y)) << "old picture left at " << x << "," << y;
            ++checked;
        }
    }
    // Guards against a loop that skipped nearly everything. The controls cover 100 + 300 + 75 =
    // 475 pixels of the view, so 1925 of 2400 are compared and 1200 must be exceeded.
    EXPECT_GT(checked, 60 * 40 / 2);
}

} // namespace
