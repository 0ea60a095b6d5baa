#pragma once

#include <optional>

class QKeyEvent;

namespace tarvik {

// The digit of a key press on the numeric keypad, 0 to 9. The keypad gives
// digits only while Num Lock is on; otherwise it sends navigation keys, which
// are no digit. Main-keyboard digits are not keypad digits.
std::optional<int> KeypadDigit(const QKeyEvent &event);

// The digit of a key press on the main keyboard's number row, 0 to 9.
std::optional<int> NumberRowDigit(const QKeyEvent &event);

} // namespace tarvik
