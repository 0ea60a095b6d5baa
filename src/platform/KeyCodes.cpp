/*
 * Reads a digit from a key event, telling keypad from number row only by the keypad modifier:
 * Key_7 with it gives 7 from KeypadDigit and nothing from NumberRowDigit.
 */
#include "platform/KeyCodes.h"

#include <QKeyEvent>

namespace tarvik {

namespace {

std::optional<int> Digit(const QKeyEvent &event, bool onKeypad)
{
    const int key = event.key();
    if (key < Qt::Key_0 || key > Qt::Key_9)
        return std::nullopt;
    if (event.modifiers().testFlag(Qt::KeypadModifier) != onKeypad)
        return std::nullopt;
    return key - Qt::Key_0;
}

} // namespace

std::optional<int> KeypadDigit(const QKeyEvent &event)
{
    return Digit(event, true);
}

std::optional<int> NumberRowDigit(const QKeyEvent &event)
{
    return Digit(event, false);
}

} // namespace tarvik
