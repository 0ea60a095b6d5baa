#pragma once

#include <QMetaObject>

namespace tarvik {

// Makes Qt's accessibility present every top-level widget of that class as
// a window (AT-SPI's "frame"), as it does a main window or a dialog: a
// plain widget made a window is otherwise a "filler", which a screen reader
// does not announce as a window at all.
void PresentAsWindow(const QMetaObject &windowClass);

} // namespace tarvik
