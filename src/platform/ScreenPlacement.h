#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace tarvik {

// A window's outer rectangle on the screen, its frame included as the window
// system reports the frame now. (QWidget::frameGeometry() may still hold the
// frame it knew before the window manager framed the window: none.)
QRect OuterFrame(const QWidget &window);

// Moves a window so that its outer rectangle's top-left corner lies at
// outerTopLeft, by its frame as known now.
void MoveOuterFrameTo(QWidget &window, QPoint outerTopLeft);

// Centres a window's outer rectangle on its screen's available area. Without
// a window manager there is no frame, and nobody else centres a window. Under
// one, the frame is known only once the window manager has framed the window,
// after it is shown: a window centred before that is centred again, once,
// when its frame becomes known.
void CentreOnScreen(QWidget &window);

} // namespace tarvik
