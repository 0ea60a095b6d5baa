#pragma once

class QWidget;

namespace tarvik {

// Centres a window on its screen's available area. Without a window manager
// nobody else does, so windows placed at the screen's centre do it themselves.
void CentreOnScreen(QWidget &window);

} // namespace tarvik
