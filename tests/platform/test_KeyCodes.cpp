#include "platform/KeyCodes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int expected;
};

class VirtualKeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyCodeTest, MapsQtKeyToWindowsCode)
{
    const KeyCase &c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(tarvik::VirtualKeyCode(event), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyCodeTest,
    ::testing::Values(
        KeyCase{"keypad0", Qt::Key_0, Qt::KeypadModifier, 96},
        KeyCase{"keypad8", Qt::Key_8, Qt::KeypadModifier, 104},
        KeyCase{"keypad9", Qt::Key_9, Qt::KeypadModifier, 105},
        KeyCase{"keypad5_with_shift", Qt::Key_5, Qt::KeypadModifier | Qt::ShiftModifier, 101},
        KeyCase{"main_keyboard3", Qt::Key_3, Qt::NoModifier, 0x33},
        // Num Lock off: the keypad's 8 is an arrow key, not a digit.
        KeyCase{"keypad_up_numlock_off", Qt::Key_Up, Qt::KeypadModifier, 0},
        KeyCase{"letter", Qt::Key_A, Qt::NoModifier, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
