#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>

class QDBusConnection;
class QKeyEvent;

namespace tarvik {

// Hands the keypad's keys to a screen reader with the Num Lock state, so
// that Orca's desktop layout lets them through to the program.
//
// While a screen reader listens, Qt's AT-SPI bridge hands every key to it
// first (DeviceEventController.NotifyListenersSync on the accessibility
// bus) and passes it on to the program only if the reader does not keep it.
// Qt 6.4 sends Shift, Caps Lock, Control, Alt and Meta but never Num Lock,
// and Orca keeps every keypad key for its review commands unless the event
// says Num Lock is on. So, on X, this filter takes the keypad's keys pressed
// with Num Lock on before Qt's bridge sees them, asks the listeners itself
// with Num Lock among the modifiers, and posts the key back to the program
// unless a listener kept it. Every other key stays with Qt.
class KeypadKeyForwarder : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Starts forwarding for the whole application (on X only; elsewhere
    // nothing happens). Once is enough; later calls do nothing.
    static void Install();

    // Whether a key event is one to forward: the keypad's, Num Lock on (by
    // numLockMask, the X modifier bit that Num Lock sets), straight from the
    // window system.
    static bool Takes(const QKeyEvent &event, quint32 numLockMask);
    // The AT-SPI modifier bits the event is handed over with, Num Lock's
    // among them.
    static int AtSpiModifiers(const QKeyEvent &event);
    // The key's text as Qt's bridge names it ("1", "Return", "KP_End").
    static QString AtSpiKeyText(const QKeyEvent &event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    ~KeypadKeyForwarder() override;

private:
    KeypadKeyForwarder(QObject *parent, quint32 numLockMask);

    // Asks the listeners about the event and posts a copy of it to target
    // unless one keeps it; false when there is nobody to ask.
    bool Forward(QObject *target, const QKeyEvent &event);
    // The accessibility bus, connected on first use; null if it cannot be.
    QDBusConnection *Bus();

    quint32 m_numLockMask;
    std::unique_ptr<QDBusConnection> m_bus;
    bool m_busTried = false;
};

} // namespace tarvik
