#include "platform/ScreenPlacement.h"

#include <QScreen>
#include <QWidget>

namespace tarvik {

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace tarvik
