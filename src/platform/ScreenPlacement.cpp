#include "platform/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace tarvik {

namespace {

constexpr char kWatchName[] = "CentreWhenFramed";

bool OnX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The frame the window manager says it put around the window
// (_NET_FRAME_EXTENTS), on X and once it has said so. Qt's own measure falls
// back on the window tree, which, while the window manager is still building
// the frame, may give sizes it never has.
std::optional<QMargins> WindowManagersFrame(const QWindow &handle)
{
    // Other platforms may answer for X too (offscreen does), without a server.
    auto *x11 = qGuiApp && OnX() ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !handle.handle())
        return std::nullopt;
    static const xcb_atom_t extentsAtom = [connection] {
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }();
    if (extentsAtom == XCB_ATOM_NONE)
        return std::nullopt;

    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(handle.winId()), extentsAtom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<QMargins> frame;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32
        && xcb_get_property_value_length(reply) == 4 * int(sizeof(std::uint32_t))) {
        // Left, right, top, bottom, in the screen's pixels.
        const auto *extents = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        const qreal ratio = handle.devicePixelRatio();
        frame = QMargins(qRound(extents[0] / ratio), qRound(extents[2] / ratio), qRound(extents[1] / ratio),
                         qRound(extents[3] / ratio));
    }
    std::free(reply);
    return frame;
}

QMargins Frame(const QWindow &handle)
{
    return WindowManagersFrame(handle).value_or(handle.frameMargins());
}

// Whether the window's frame is known: on X, once the window manager has
// said so; elsewhere, once the window system measures one.
bool Framed(const QWindow &handle)
{
    if (const std::optional<QMargins> frame = WindowManagersFrame(handle))
        return !frame->isNull();
    if (OnX())
        return false;
    return !handle.frameMargins().isNull();
}

void CentreNow(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    QRect outer = OuterFrame(window);
    outer.moveCenter(screen->availableGeometry().center());
    MoveOuterFrameTo(window, outer.topLeft());
}

// Lives on a window centred before its frame was known, and centres it again
// at the first sign (shown, moved or resized by the window manager) that the
// frame is known. Without a window manager that never comes.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget &window, QWindow &handle)
        : QObject(&handle)
        , m_window(window)
        , m_handle(handle)
    {
        setObjectName(QString::fromLatin1(kWatchName));
        handle.installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) && Framed(m_handle)) {
            m_handle.removeEventFilter(this);
            CentreNow(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_window;
    QWindow &m_handle;
};

} // namespace

QRect OuterFrame(const QWidget &window)
{
    if (const QWindow *handle = window.windowHandle())
        return window.geometry().marginsAdded(Frame(*handle));
    return window.frameGeometry();
}

void MoveOuterFrameTo(QWidget &window, QPoint outerTopLeft)
{
    // By the difference alone: QWidget's position counts with the frame that
    // QWidget knows, which may be stale.
    window.move(window.pos() + (outerTopLeft - OuterFrame(window).topLeft()));
}

void CentreOnScreen(QWidget &window)
{
    CentreNow(window);
    QWindow *handle = window.windowHandle();
    if (handle && !handle->isExposed() && !Framed(*handle)
        && !handle->findChild<QObject *>(QString::fromLatin1(kWatchName), Qt::FindDirectChildrenOnly))
        new CentreWhenFramed(window, *handle);
}

} // namespace tarvik
