/*
 * Gives a button in a small window a picture, checks the size and look that follow from it, then
 * clicks it with Space and Enter.
 */
#include "platform/PictureButton.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tarvik::PictureButton;

TEST(PictureButton, ShowsItsPictureWithoutCaptionAndClicksFromTheKeyboard)
{
    QWidget window;
    window.resize(60, 60);
    auto *button = new PictureButton(&window);
    button->move(5, 5);
    button->setCursor(Qt::PointingHandCursor);
    QImage glyph(26, 26, QImage::Format_RGB32);
    glyph.fill(QColor(0, 160, 0));
    button->SetGlyph(glyph);

    // SetGlyph alone sizes the button: a 26 pixel picture gives 27 x 27, whose middle pixel is
    // (13, 13).
    EXPECT_EQ(button->size(), QSize(27, 27));
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->iconSize(), QSize(26, 26));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button->grab().toImage().pixelColor(13, 13), QColor(0, 160, 0)) << "picture in the middle";

    window.show();
    window.activateWindow();
    // Keyboard focus takes effect only in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QSignalSpy clicks(button, &PictureButton::clicked);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2) << "Space and Enter click the focused button";
}

} // namespace
