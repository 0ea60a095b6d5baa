// On a screen of twice the density every picture is drawn from its 2x file,
// pixel for pixel, and never enlarged from the 1x one; the layout keeps its
// 1x sizes, which Qt doubles itself.
#include "FormTestSupport.h"
#include "cards/CardWidget.h"
#include "forms/AboutWindow.h"
#include "forms/MainWindow.h"
#include "forms/OddsTablePicture.h"
#include "forms/OddsTableWindow.h"
#include "platform/JpegImage.h"
#include "platform/PictureButton.h"
#include "platform/PictureResources.h"
#include "platform/PictureView.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tarvik {
namespace {

using test::Card;
using test::ScriptedRandom;

QImage Rgb(const QImage &image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDevicePixelRatio(1); // compare pixels, not sizes in points
    return rgb;
}

// What a widget shows, in device pixels.
QImage Shown(QWidget *widget)
{
    return Rgb(widget->grab().toImage());
}

// The 1x picture as Qt would enlarge it for this screen: every pixel doubled.
QImage Enlarged(const QImage &picture)
{
    return Rgb(picture).scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

TEST(HiDpi, TheScreenIsTwiceAsDense)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 is not in force";
}

class CardAtTwiceTheDensity : public ::testing::TestWithParam<const char *> {};

TEST_P(CardAtTwiceTheDensity, ShowsThePixelsOfItsTwoXPicture)
{
    ClockRandomSource random;
    QWidget window;
    window.resize(200, 150);
    auto *card = new CardWidget(&window, random);
    const QString name = QString::fromLatin1(GetParam());
    if (name.startsWith(QLatin1String("STD"))) {
        card->SetShowDeck(true);
    } else {
        card->SetSuit(name[0] == 'S' ? Spades : Hearts);
        card->SetValue(name.mid(1).toInt());
    }
    card->move(20, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(card->PictureName(), name);

    EXPECT_EQ(card->size(), QSize(71, 96)) << "the card keeps its 1x size";
    const QImage shown = Shown(card);
    ASSERT_EQ(shown.size(), QSize(142, 192));
    EXPECT_EQ(shown, Rgb(LoadBitmapResource(name, 2)));
    // What the card showed before: its 1x picture, every pixel doubled.
    EXPECT_NE(shown, Enlarged(LoadBitmapResource(name, 1)));
}

INSTANTIATE_TEST_SUITE_P(Pictures, CardAtTwiceTheDensity, ::testing::Values("S1", "H10", "S11", "STD1"));

// The main window, shown with its first hand.
class MainWindowAtTwiceTheDensity : public ::testing::Test {
protected:
    void SetUp() override
    {
        random.PushHand(Card(9, Spades), Card(9, Hearts));
        form = test::ShowMainWindow(random);
    }

    ScriptedRandom random = ScriptedRandom::ThenSeeded(3);
    std::unique_ptr<MainWindow> form;
};

TEST_F(MainWindowAtTwiceTheDensity, BackgroundIsItsTwoXPicture)
{
    EXPECT_EQ(form->ClientSize(), QSize(700, 435)) << "the window keeps its 1x size";
    PictureView *background = form->Ui().background;
    EXPECT_EQ(background->size(), QSize(700, 435));
    const QImage shown = Shown(background);
    ASSERT_EQ(shown.size(), QSize(1400, 870));
    EXPECT_EQ(shown, Rgb(LoadJpegResource(QStringLiteral(":/window/Background@2x.jpg"))));
    EXPECT_NE(shown, Enlarged(LoadJpegResource(QStringLiteral(":/window/Background.jpg"))));
}

// Where the glyph's opaque pixels all match the button's pixels, if anywhere
// near the centre.
std::optional<QPoint> GlyphPlace(const QImage &button, const QImage &glyph)
{
    const QImage argb = glyph.convertToFormat(QImage::Format_ARGB32);
    const QPoint centred((button.width() - argb.width()) / 2, (button.height() - argb.height()) / 2);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint at = centred + QPoint(dx, dy);
            bool same = true;
            for (int y = 0; y < argb.height() && same; ++y)
                for (int x = 0; x < argb.width() && same; ++x) {
                    const QRgb want = argb.pixel(x, y);
                    if (qAlpha(want) == 255 && button.pixel(at + QPoint(x, y)) != (want | 0xFF000000u))
                        same = false;
                }
            if (same)
                return at;
        }
    }
    return std::nullopt;
}

TEST_F(MainWindowAtTwiceTheDensity, BitButtonShowsItsTwoXPicture)
{
    PictureButton *shrink = form->Ui().shrinkButton;
    EXPECT_EQ(shrink->size(), QSize(27, 27));
    EXPECT_EQ(shrink->iconSize(), QSize(26, 26));
    const QImage glyph = LoadPictureResource(QStringLiteral(":/window"), QStringLiteral("ShrinkBtn"),
                                             QStringLiteral(".png"), 2);
    ASSERT_EQ(glyph.size(), QSize(52, 52));
    const QImage shown = Shown(shrink);
    EXPECT_TRUE(GlyphPlace(shown, glyph)) << "the 2x picture is not on the button";

    const QImage one = LoadPictureResource(QStringLiteral(":/window"), QStringLiteral("ShrinkBtn"),
                                           QStringLiteral(".png"), 1);
    QImage enlarged = one.convertToFormat(QImage::Format_ARGB32).scaled(52, 52, Qt::IgnoreAspectRatio,
                                                                          Qt::FastTransformation);
    EXPECT_FALSE(GlyphPlace(shown, enlarged)) << "the button shows an enlarged 1x picture";
}

TEST(AboutAtTwiceTheDensity, PictureIsItsTwoXPicture)
{
    AboutWindow about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.size(), QSize(350, 350));
    const QImage shown = Shown(about.Ui().picture);
    ASSERT_EQ(shown.size(), QSize(700, 700));
    EXPECT_EQ(shown, Rgb(LoadJpegResource(QStringLiteral(":/window/About@2x.jpg"))));
    EXPECT_NE(shown, Enlarged(LoadJpegResource(QStringLiteral(":/window/About.jpg"))));
}

// How tall the lettering in a cell is: the rows that are not all fill.
int InkHeight(const QImage &picture, QRect cell, QColor fill)
{
    int top = -1, bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (picture.pixelColor(x, y) != fill) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(OddsTableAtTwiceTheDensity, PictureIsDrawnWithTheScreensPixels)
{
    OddsTableWindow window;
    window.showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(351, 295)) << "the window keeps its 1x size";

    const QImage &picture = window.Ui().picture->Picture();
    EXPECT_EQ(picture.size(), QSize(702, 590));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    const QImage shown = Shown(window.Ui().picture);
    EXPECT_EQ(shown, Rgb(picture)) << "shown pixel for pixel";

    const QImage one = Rgb(DrawOddsTablePicture(1));
    const QImage two = Rgb(picture);
    EXPECT_NE(two, Enlarged(one)) << "only an enlarged 1x picture";
    // Grid lines two pixels wide between cells of twice the size (the
    // heading row's first two cells here)...
    EXPECT_EQ(two.pixelColor(49, 20), QColor(Qt::white));
    EXPECT_EQ(two.pixelColor(50, 20), QColor(Qt::black));
    EXPECT_EQ(two.pixelColor(51, 20), QColor(Qt::black));
    EXPECT_EQ(two.pixelColor(52, 20), QColor(Qt::white));
    // ...and lettering set at twice the size, not doubled pixels: the
    // heading "A" (row 0, column 1) is about twice as tall in its own pixels.
    const QRect oneCell(26, 1, 24, 20);
    const QRect twoCell(52, 2, 48, 40);
    const int oneInk = InkHeight(one, oneCell, Qt::white);
    const int twoInk = InkHeight(two, twoCell, Qt::white);
    ASSERT_GT(oneInk, 4);
    EXPECT_NEAR(twoInk, 2 * oneInk, 2);
}

TEST(OddsTableAtTwiceTheDensity, TooltipsNameTheCellUnderThePointer)
{
    OddsTableWindow window;
    window.showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget *picture = window.Ui().picture;
    // In the window's own units, which Qt doubles: the last pixel of a
    // cell, and the first of the next one across and down.
    struct Case {
        QPoint point;
        const char *heading;
    };
    const Case cases[] = {
        {{49, 41}, "AA, group 1"}, {{50, 41}, "AKs, group 1"}, {{49, 42}, "AKo, group 2"}};
    for (const Case &c : cases) {
        QHelpEvent help(QEvent::ToolTip, c.point, picture->mapToGlobal(c.point));
        QApplication::sendEvent(picture, &help);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().section(QLatin1Char('\n'), 0, 0).toStdString(), c.heading)
            << "at " << c.point.x() << "," << c.point.y();
    }
}

} // namespace
} // namespace tarvik
