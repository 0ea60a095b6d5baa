#include "platform/WindowSystem.h"

#include <QtGlobal>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tarvik {

namespace {

bool PlatformNamed(int argc, const char *const *argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    // Qt takes "-platform name" and "--platform name".
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

// Whether the X server at DISPLAY lets us in (it may be gone, or refuse us
// for want of its authorisation).
bool XServerAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// Whether a Wayland compositor takes a connection where Qt's Wayland platform
// will look: an inherited WAYLAND_SOCKET, else WAYLAND_DISPLAY ("wayland-0"
// if unset) in XDG_RUNTIME_DIR unless it is a whole path.
bool WaylandCompositorAnswers()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty())
        path = "wayland-0";
    if (!path.startsWith('/')) {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return false;
        path = runtimeDir + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

} // namespace

WindowSystem ChooseWindowSystem(int argc, const char *const *argv)
{
    if (PlatformNamed(argc, argv))
        return WindowSystem::NamedByUser;
    if (XServerAnswers())
        return WindowSystem::X;
    if (WaylandCompositorAnswers())
        return WindowSystem::Wayland;
    return WindowSystem::None;
}

QByteArray QtPlatformName(WindowSystem system)
{
    switch (system) {
    case WindowSystem::X:
        return "xcb";
    case WindowSystem::Wayland:
        return "wayland";
    case WindowSystem::NamedByUser:
    case WindowSystem::None:
        break;
    }
    return {};
}

} // namespace tarvik
