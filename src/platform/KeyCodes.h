#pragma once

class QKeyEvent;

namespace tarvik {

// The Windows virtual-key codes that the trainer's keyboard handling speaks.
enum VirtualKey : int {
    VK_NONE = 0,
    VK_0 = 0x30,        // main keyboard digits, '0' to '9'
    VK_NUMPAD0 = 96,    // numeric keypad digits (Num Lock on), 96 to 105
    VK_NUMPAD8 = 104,
    VK_NUMPAD9 = 105,
};

// The virtual-key code of a key press. The numeric keypad's digits are only
// keypad codes while Num Lock is on (otherwise the keypad sends navigation
// keys, which have no code here). Keys this program does not use give VK_NONE.
int VirtualKeyCode(const QKeyEvent &event);

} // namespace tarvik
