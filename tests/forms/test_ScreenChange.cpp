// A window that moves to a screen of another density draws its pictures
// anew for that screen, and only the pictures of the screen it is on.
#include "FormTestSupport.h"
#include "forms/MainWindow.h"
#include "forms/OddsTablePicture.h"
#include "forms/OddsTableWindow.h"
#include "platform/PictureButton.h"
#include "platform/PictureView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tarvik {
namespace {

using test::Card;

// The screens by name, as the test's main set them up (Qt lists them in an
// order of its own).
QScreen *ScreenNamed(const char *name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    ADD_FAILURE() << "no screen " << name;
    return QGuiApplication::primaryScreen();
}

QScreen *Ordinary()
{
    return ScreenNamed("Ordinary");
}

QScreen *Dense()
{
    return ScreenNamed("Dense");
}

// Moves a window onto a screen as a user drags it there.
void MoveOnto(QWidget &window, QScreen *screen)
{
    window.move(screen->geometry().topLeft() + QPoint(20, 20));
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
}

TEST(TwoScreens, OneOrdinaryAndOneTwiceAsDense)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    EXPECT_EQ(Ordinary()->devicePixelRatio(), 1.0);
    EXPECT_EQ(Dense()->devicePixelRatio(), 2.0);
    EXPECT_EQ(Dense()->geometry().topLeft(), QPoint(1000, 0));
}

TEST(TwoScreens, OddsTableIsDrawnAnewForTheScreenItMovesTo)
{
    OddsTableWindow window;
    window.showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MoveOnto(window, Ordinary());
    ASSERT_EQ(window.screen(), Ordinary());
    EXPECT_EQ(window.Ui().picture->Picture().size(), QSize(351, 295));

    MoveOnto(window, Dense());
    ASSERT_EQ(window.screen(), Dense());
    const QImage &dense = window.Ui().picture->Picture();
    EXPECT_EQ(dense.size(), QSize(702, 590));
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    EXPECT_EQ(dense, DrawOddsTablePicture(2));
    EXPECT_EQ(window.size(), QSize(351, 295)) << "the same window, in points";

    MoveOnto(window, Ordinary());
    EXPECT_EQ(window.Ui().picture->Picture(), DrawOddsTablePicture(1));
}

TEST(TwoScreens, MainWindowPicturesFollowItsScreen)
{
    test::ScriptedRandom random = test::ScriptedRandom::ThenSeeded(5);
    test::TestMainWindow form(random);
    form.SetVersionCheckAddress(test::RefusingAddress());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    MoveOnto(form, Ordinary());
    EXPECT_EQ(form.Ui().background->Picture().size(), QSize(700, 435));
    EXPECT_EQ(form.Ui().shrinkButton->Glyph().size(), QSize(26, 26));

    MoveOnto(form, Dense());
    EXPECT_EQ(form.Ui().background->Picture().size(), QSize(1400, 870));
    EXPECT_EQ(form.Ui().shrinkButton->Glyph().size(), QSize(52, 52));
    EXPECT_EQ(form.Ui().expandButton->Glyph().size(), QSize(54, 54)) << "hidden, yet ready";
    EXPECT_EQ(form.ClientSize(), QSize(700, 435));
}

} // namespace
} // namespace tarvik
