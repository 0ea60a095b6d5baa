#include "platform/KeypadKeyForwarder.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace tarvik {

namespace {

// AT-SPI's modifier bits (atspi-constants.h, AtspiModifierType).
constexpr int kAtSpiShift = 1 << 0;
constexpr int kAtSpiShiftLock = 1 << 1;
constexpr int kAtSpiControl = 1 << 2;
constexpr int kAtSpiAlt = 1 << 3;
constexpr int kAtSpiMeta = 1 << 4;
constexpr int kAtSpiNumLock = 1 << 14;

// AT-SPI's key event types (AtspiEventType).
constexpr quint32 kAtSpiKeyPressed = 0;
constexpr quint32 kAtSpiKeyReleased = 1;

// As long as Qt's bridge waits for the listeners before it gives up and
// hands the key to the program anyway.
constexpr int kListenerTimeoutMs = 100;

constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;

// The modifier bit that the key bearing Num Lock sets, by the server's
// keyboard and modifier maps; Mod2, as on every usual keymap, if none does.
quint32 NumLockMask(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int codes = setup->max_keycode - setup->min_keycode + 1;
    using KeyboardReply = std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)>;
    using ModifierReply = std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)>;
    const KeyboardReply keyboard(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(codes)), nullptr),
        &std::free);
    const ModifierReply modifiers(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    if (!keyboard || !modifiers)
        return XCB_MOD_MASK_2;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int perCode = keyboard->keysyms_per_keycode;
    const xcb_keycode_t *modifierCodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int perModifier = modifiers->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int slot = 0; slot < perModifier; ++slot) {
            const int code = modifierCodes[modifier * perModifier + slot];
            if (code < setup->min_keycode || code > setup->max_keycode)
                continue;
            for (int level = 0; level < perCode; ++level) {
                if (keysyms[(code - setup->min_keycode) * perCode + level] == kNumLockKeysym)
                    return 1u << modifier;
            }
        }
    }
    return XCB_MOD_MASK_2;
}

} // namespace

KeypadKeyForwarder::KeypadKeyForwarder(QObject *parent, quint32 numLockMask)
    : QObject(parent), m_numLockMask(numLockMask)
{
    setObjectName(QStringLiteral("KeypadKeyForwarder"));
}

KeypadKeyForwarder::~KeypadKeyForwarder() = default;

void KeypadKeyForwarder::Install()
{
    static bool installed = false;
    if (installed || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    installed = true;
    auto *forwarder = new KeypadKeyForwarder(qGuiApp, NumLockMask(x11->connection()));
    qGuiApp->installEventFilter(forwarder);
    qGuiApp->installNativeEventFilter(forwarder);
}

bool KeypadKeyForwarder::Takes(const QKeyEvent &event, quint32 numLockMask)
{
    return (event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease)
           && event.modifiers().testFlag(Qt::KeypadModifier) && (event.nativeModifiers() & numLockMask) != 0;
}

int KeypadKeyForwarder::AtSpiModifiers(const QKeyEvent &event)
{
    // As Qt's bridge counts them: a modifier key itself is not its own
    // modifier.
    const Qt::KeyboardModifiers held = event.modifiers();
    int bits = kAtSpiNumLock;
    if (held.testFlag(Qt::ShiftModifier) && event.key() != Qt::Key_Shift)
        bits |= kAtSpiShift;
    if (event.nativeModifiers() & XCB_MOD_MASK_LOCK)
        bits |= kAtSpiShiftLock;
    if (held.testFlag(Qt::ControlModifier) && event.key() != Qt::Key_Control)
        bits |= kAtSpiControl;
    if (held.testFlag(Qt::AltModifier) && event.key() != Qt::Key_Alt)
        bits |= kAtSpiAlt;
    if (held.testFlag(Qt::MetaModifier) && event.key() != Qt::Key_Meta)
        bits |= kAtSpiMeta;
    return bits;
}

QString KeypadKeyForwarder::AtSpiKeyText(const QKeyEvent &event)
{
    // Qt's bridge names the keys that write no text; the keypad's are these.
    switch (event.key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return QStringLiteral("Return");
    case Qt::Key_Left:
        return QStringLiteral("KP_Left");
    case Qt::Key_Right:
        return QStringLiteral("KP_Right");
    case Qt::Key_Up:
        return QStringLiteral("KP_Up");
    case Qt::Key_Down:
        return QStringLiteral("KP_Down");
    // Qt's bridge says KP_Page_Up for both.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return QStringLiteral("KP_Page_Up");
    case Qt::Key_Home:
        return QStringLiteral("KP_Home");
    case Qt::Key_End:
        return QStringLiteral("KP_End");
    case Qt::Key_Clear:
        return QStringLiteral("KP_Begin");
    case Qt::Key_Insert:
        return QStringLiteral("Insert");
    case Qt::Key_Delete:
        return QStringLiteral("Delete");
    default:
        return event.text();
    }
}

bool KeypadKeyForwarder::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Qt's bridge puts its filter in front of the others whenever a listener
    // comes or goes; this one goes in front again just before each key
    // becomes a key event.
    if (eventType != "xcb_generic_event_t")
        return false;
    const quint8 type = static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
        qGuiApp->installEventFilter(this);
    return false;
}

bool KeypadKeyForwarder::eventFilter(QObject *watched, QEvent *event)
{
    // Posted copies are not spontaneous: Qt's bridge and this filter let
    // them pass.
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !event->spontaneous()
        || !QAccessible::isActive())
        return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    return Takes(key, m_numLockMask) && Forward(watched, key);
}

bool KeypadKeyForwarder::Forward(QObject *target, const QKeyEvent &event)
{
    QDBusConnection *bus = Bus();
    if (!bus)
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    const QString text = AtSpiKeyText(event);
    // (uinnisb): type, keysym, key code, modifiers, time, text, whether text.
    QDBusArgument device;
    device.beginStructure();
    device << (event.type() == QEvent::KeyPress ? kAtSpiKeyPressed : kAtSpiKeyReleased)
           << qint32(event.nativeVirtualKey()) << qint16(event.nativeScanCode()) << qint16(AtSpiModifiers(event))
           << qint32(QDateTime::currentMSecsSinceEpoch()) << text << !text.isEmpty();
    device.endStructure();
    call << QVariant::fromValue(device);

    const std::shared_ptr<QEvent> copy(event.clone());
    auto *watcher = new QDBusPendingCallWatcher(bus->asyncCall(call, kListenerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [target = QPointer<QObject>(target), copy](QDBusPendingCallWatcher *finished) {
                const QDBusPendingReply<bool> kept = *finished;
                finished->deleteLater();
                // Unanswered in time, the key goes on as Qt's bridge lets it.
                if (kept.isValid() && kept.value())
                    return;
                if (target)
                    QCoreApplication::postEvent(target, copy->clone());
            });
    return true;
}

QDBusConnection *KeypadKeyForwarder::Bus()
{
    if (m_busTried)
        return m_bus.get();
    m_busTried = true;
    // Where Qt's bridge finds the accessibility bus.
    QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QDBusMessage ask =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, 1000);
        if (reply.isValid())
            address = reply.value();
    }
    if (address.isEmpty())
        return nullptr;
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("tarvik_keypad_keys"));
    if (bus.isConnected())
        m_bus = std::make_unique<QDBusConnection>(bus);
    return m_bus.get();
}

} // namespace tarvik
