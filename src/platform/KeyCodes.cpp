#include "platform/KeyCodes.h"

#include <QKeyEvent>

namespace tarvik {

int VirtualKeyCode(const QKeyEvent &event)
{
    const int key = event.key();
    if (key < Qt::Key_0 || key > Qt::Key_9)
        return VK_NONE;
    const int digit = key - Qt::Key_0;
    return event.modifiers().testFlag(Qt::KeypadModifier) ? VK_NUMPAD0 + digit : VK_0 + digit;
}

} // namespace tarvik
