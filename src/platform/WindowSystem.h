#pragma once

#include <QByteArray>

namespace tarvik {

// The window system the program shows itself on, settled before the
// QApplication exists.
//
// A Qt platform the user names (QT_QPA_PLATFORM, or -platform) always wins.
// Otherwise X comes first and Wayland second: on a Wayland desktop the
// program then runs through XWayland, whose window manager puts windows where
// the program places them (Wayland leaves that to the compositor). With
// neither to be reached, Qt would abort; the program says so and ends.
enum class WindowSystem { NamedByUser, X, Wayland, None };

// Decides from the arguments, the environment and which display answers.
WindowSystem ChooseWindowSystem(int argc, const char *const *argv);

// What QT_QPA_PLATFORM asks for while the application starts; empty when the
// choice is the user's or there is none.
QByteArray QtPlatformName(WindowSystem system);

} // namespace tarvik
