/*
 * Feeds key presses made of a key code and modifiers to KeypadDigit and NumberRowDigit and
 * compares both answers for each case. The keypad modifier is what separates the two kinds of
 * digit, so a key may count for one function at most.
 */
#include "platform/KeyCodes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Lies outside 0 to 9, so it cannot be mistaken for a digit.
constexpr int kNone = -1;

struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int keypadDigit;    // kNone: not a keypad digit
    int numberRowDigit; // kNone: not a number-row digit
};

class DigitKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DigitKeyTest, TellsKeypadFromNumberRowDigits)
{
    const KeyCase &c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    // An empty optional becomes kNone while a real 0 stays 0. For keypad0 the two lines expect 0
    // and -1, which catches code that treats the digit 0 as no digit.
    EXPECT_EQ(tarvik::KeypadDigit(event).value_or(kNone), c.keypadDigit);
    EXPECT_EQ(tarvik::NumberRowDigit(event).value_or(kNone), c.numberRowDigit);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DigitKeyTest,
    ::testing::Values(
        KeyCase{"keypad0", Qt::Key_0, Qt::KeypadModifier, 0, kNone},
        KeyCase{"keypad8", Qt::Key_8, Qt::KeypadModifier, 8, kNone},
        KeyCase{"keypad9", Qt::Key_9, Qt::KeypadModifier, 9, kNone},
        KeyCase{"keypad5_with_shift", Qt::Key_5, Qt::KeypadModifier | Qt::ShiftModifier, 5, kNone},
        KeyCase{"main_keyboard3", Qt::Key_3, Qt::NoModifier, kNone, 3},
        KeyCase{"main_keyboard0", Qt::Key_0, Qt::NoModifier, kNone, 0},
        // Num Lock off: the keypad's 8 is an arrow key, not a digit.
        KeyCase{"keypad_up_numlock_off", Qt::Key_Up, Qt::KeypadModifier, kNone, kNone},
        KeyCase{"letter", Qt::Key_A, Qt::NoModifier, kNone, kNone}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
