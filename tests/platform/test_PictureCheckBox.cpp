/*
 * Drives a PictureCheckBox with synthetic mouse, key and enter/leave events and checks its state,
 * its clicked signal and its painted pixels. The fixture places the box in an active window with a
 * coloured background and gives the focus to another widget, so each test starts with an
 * unchecked, unfocused box. State is read through Checked(), and handlers record it at the moment
 * of the click to show what an owner would see. Painting is judged by counting pixels in a grab of
 * the window, limited to areas the box itself reports.
 */
#include "platform/PictureCheckBox.h"

#include "platform/Colors.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace tarvik;

// Chosen to pass none of the colour tests below: its red of 200 is not above 200, its blue is 40,
// and its lightness of 120 is far from the dark limits of 40 and 60.
const QColor Behind(200, 120, 40);

// A box as the main window's filter boxes: 153 by 19, transparent over a
// coloured background.
class FilterBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(200, 60);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Behind);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        // The window owns the box as its parent, so the plain pointer is valid as long as the
        // window is.
        box = new PictureCheckBox(window.get());
        box->setGeometry(10, 10, 153, 19);
        box->SetCaption("Discard Group 0");
        box->SetTransparent(true);
        box->SetPlayMusic(false);
        QFont font("DejaVu Sans");
        // A size in pixels keeps the caption's extent independent of the screen's resolution in
        // dots per inch.
        font.setPixelSize(16);
        box->setFont(font);
        auto *other = new QLineEdit(window.get());
        other->setGeometry(10, 35, 100, 20);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Takes the focus away from the box, which might otherwise receive it when the window
        // becomes active. The focus tests rely on starting without it.
        other->setFocus();
        ASSERT_FALSE(box->hasFocus());
    }

    // The box as it shows on the window, background included.
    QImage Grab() const { return window->grab(box->geometry()).toImage(); }

    QPoint Inside() const { return box->BoxRect().center(); }

    // The area can be given in the box's own coordinates, because Grab cuts the image to the box
    // and its top left pixel is (0, 0). QRect's right() and bottom() are the last pixels inside,
    // hence the <= in both loops.
    static int CountPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += test(image.pixelColor(x, y));
        return count;
    }

    // The limits are strict so that caption pixels smoothed into the background are left out.
    static bool IsBlue(QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }
    static bool IsRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

    std::unique_ptr<QWidget> window;
    PictureCheckBox *box = nullptr;
};

TEST_F(FilterBox, PressTurnsOverAtOnceAndClickFollowsOnRelease)
{
    std::vector<bool> seenByHandler;
    // One entry for each click, holding the state the handler read: the vector shows both how
    // often and in what order of events the signal came.
    QObject::connect(box, &PictureCheckBox::clicked, box, [&] { seenByHandler.push_back(box->Checked()); });

    QTest::mousePress(box, Qt::LeftButton, {}, Inside());
    EXPECT_TRUE(box->Checked()) << "turned over by the press";
    EXPECT_TRUE(box->hasFocus()) << "the press gives the focus";
    EXPECT_TRUE(seenByHandler.empty()) << "no click before the release";
    QTest::mouseRelease(box, Qt::LeftButton, {}, Inside());
    EXPECT_EQ(seenByHandler, std::vector<bool>{true});

    // Anywhere on the control counts, the caption included.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->CaptionRect().center());
    EXPECT_EQ(seenByHandler, (std::vector<bool>{true, false}));
    EXPECT_FALSE(box->Checked());
}

TEST_F(FilterBox, ReleaseOutsideTurnsBackAndSendsNoClick)
{
    box->SetChecked(true);
    QSignalSpy clicks(box, &PictureCheckBox::clicked);
    QTest::mousePress(box, Qt::LeftButton, {}, Inside());
    EXPECT_FALSE(box->Checked());
    // 20 pixels past the right edge, x = 173 for a width of 153, so the release misses the
    // control.
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(box->width() + 20, 5));
    EXPECT_TRUE(box->Checked()) << "state matches what the owner was told";
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(FilterBox, OtherButtonsDoNothing)
{
    QSignalSpy clicks(box, &PictureCheckBox::clicked);
    QTest::mouseClick(box, Qt::RightButton, {}, Inside());
    QTest::mouseClick(box, Qt::MiddleButton, {}, Inside());
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(FilterBox, SettingCheckedFromTheProgramSendsNoClick)
{
    // The owner can set the state without its own click handler running.
    QSignalSpy clicks(box, &PictureCheckBox::clicked);
    box->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks.count(), 0);
}

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Expected number of clicked signals; the state must stay the same in every case.
    int clicks;
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class FilterBoxKeys : public FilterBox, public ::testing::WithParamInterface<KeyCase> {};

// Unlike the mouse, Enter sends the click without turning the box over, so a handler cannot take a
// click as proof of a changed state.
TEST_P(FilterBoxKeys, OnlyEnterClicksAndNoKeyTurnsOver)
{
    const KeyCase c = GetParam();
    box->SetChecked(true);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    std::vector<bool> seen;
    QObject::connect(box, &PictureCheckBox::clicked, box, [&] { seen.push_back(box->Checked()); });
    QTest::keyClick(box, c.key, c.modifiers);
    EXPECT_EQ(int(seen.size()), c.clicks);
    EXPECT_TRUE(box->Checked());
    // front() on an empty vector is undefined, and the cases expecting no click leave it empty.
    if (!seen.empty()) {
        EXPECT_TRUE(seen.front()) << "the handler reads the unchanged state";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FilterBoxKeys,
    ::testing::Values(KeyCase{"return", Qt::Key_Return, Qt::NoModifier, 1},
                      KeyCase{"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
                      KeyCase{"space", Qt::Key_Space, Qt::NoModifier, 0},
                      KeyCase{"letter_d", Qt::Key_D, Qt::AltModifier, 0},
                      KeyCase{"plus", Qt::Key_Plus, Qt::NoModifier, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FilterBox, DisabledBoxIgnoresMouseAndKeys)
{
    box->SetEnabled(false);
    EXPECT_FALSE(box->Enabled());
    QSignalSpy clicks(box, &PictureCheckBox::clicked);
    QTest::mouseClick(box, Qt::LeftButton, {}, Inside());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks.count(), 0);
    // A press normally gives the focus, so this also has to be held back while disabled.
    EXPECT_FALSE(box->hasFocus());
}

TEST_F(FilterBox, HoverTurnsTheCaptionBlueAndShowsAHand)
{
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
    const QRect caption = box->CaptionRect();
    EXPECT_EQ(CountPixels(Grab(), caption, IsBlue), 0);

    // Sent by hand with the position relative to the box, the window and the screen, so that the
    // test need not move the real pointer.
    QEnterEvent enter(Inside(), box->mapTo(window.get(), Inside()), box->mapToGlobal(Inside()));
    QApplication::sendEvent(box, &enter);
    EXPECT_TRUE(box->MouseOver());
    EXPECT_GT(CountPixels(Grab(), caption, IsBlue), 10);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    EXPECT_EQ(CountPixels(Grab(), caption, IsBlue), 0);
}

TEST_F(FilterBox, DisabledBoxIsGreyEvenUnderTheMouse)
{
    box->SetEnabled(false);
    EXPECT_NE(box->cursor().shape(), Qt::PointingHandCursor);
    QEnterEvent enter(Inside(), box->mapTo(window.get(), Inside()), box->mapToGlobal(Inside()));
    QApplication::sendEvent(box, &enter);
    const QImage image = Grab();
    const QRect caption = box->CaptionRect();
    EXPECT_EQ(CountPixels(image, caption, IsBlue), 0);
    EXPECT_EQ(CountPixels(image, caption, [](QColor c) { return c.lightness() < 40; }), 0)
        << "no black text";
    // Compares with the exact grey, which only fully covered pixels reach; smoothed edges of the
    // letters are blends, so a handful of hits is enough.
    EXPECT_GT(CountPixels(image, caption, [](QColor c) { return c == QColor(128, 128, 128); }), 5);
}

TEST_F(FilterBox, CrossIsRedWhileOnAndAbsentWhileOff)
{
    // Leaves out the edge: from (2, 1, 16, 16) this gives columns 4 to 14 and rows 3 to 13, an
    // area of 11 x 11 pixels.
    const QRect inside = box->BoxRect().adjusted(2, 2, -3, -3);
    QImage image = Grab();
    EXPECT_EQ(CountPixels(image, inside, [](QColor c) { return c != Qt::white; }), 0)
        << "an empty white square";
    EXPECT_EQ(image.pixelColor(box->BoxRect().topLeft()), QColor(128, 128, 128)) << "sunken edge";
    EXPECT_EQ(image.pixelColor(box->BoxRect().bottomRight()), QColor(Qt::white)) << "sunken edge";

    box->SetChecked(true);
    image = Grab();
    EXPECT_TRUE(IsRed(image.pixelColor(inside.center())));
    // Two diagonals one pixel wide across 11 x 11 pixels share the centre and come to 21, so
    // anything thinner or broken fails.
    EXPECT_GT(CountPixels(image, inside, IsRed), 20);
    // With the inner area above, this is (6, 5) and the next point (12, 5): one on each diagonal,
    // so a single stroke cannot pass.
    EXPECT_TRUE(IsRed(image.pixelColor(inside.left() + 2, inside.top() + 2))) << "a cross, corner to corner";
    EXPECT_TRUE(IsRed(image.pixelColor(inside.right() - 2, inside.top() + 2)));
}

TEST_F(FilterBox, GeometryFollowsTheControl)
{
    // The 3 rows left over in a height of 19 are halved in integers, which puts the top at 1.
    EXPECT_EQ(box->BoxRect(), QRect(2, 1, 16, 16)) << "16 x 16, 2 px in, centred in 19";
    EXPECT_EQ(box->CaptionRect().left(), 22);
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
}

TEST_F(FilterBox, TransparentShowsWhatLiesBehind)
{
    const QPoint empty(box->width() - 3, 2); // right of the caption
    EXPECT_EQ(Grab().pixelColor(empty), Behind);
    box->SetTransparent(false);
    // The box inherits the window's background colour, so without a palette of its own the opaque
    // box would look just like the transparent one.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    EXPECT_EQ(Grab().pixelColor(empty), QColor(Qt::white));
}

TEST_F(FilterBox, FocusDrawsADottedFrameRoundTheCaption)
{
    // The square ends at x = 17 and the caption starts at 22, so this strip covers columns 19 to
    // 21, where neither draws and only the frame's left side can leave dark pixels.
    const QRect gap(box->BoxRect().right() + 2, 0, 3, box->height()); // between square and caption
    const auto dark = [](QColor c) { return c.lightness() < 60; };
    EXPECT_EQ(CountPixels(Grab(), gap, dark), 0);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_GT(CountPixels(Grab(), gap, dark), 2);
}

} // namespace
