/*
 * Keeps one announcer per window, found again by its object name, and registers with Qt an
 * accessible interface that has no QObject behind it. Say stores the sentence and then sends a
 * show event for that interface; whoever handles the event asks for the name and gets the stored
 * sentence back.
 */
#include "platform/ScreenReaderAnnouncer.h"

#include "platform/Announcements.h"

#include <QWidget>
#include <QWindow>

namespace tarvik {

namespace {

constexpr char kObjectName[] = "ScreenReaderAnnouncer";

// The notification: its name is the announcer's last sentence.
class NotificationAccessible : public QAccessibleInterface {
public:
    explicit NotificationAccessible(ScreenReaderAnnouncer *announcer, QWidget *window)
        : m_announcer(announcer), m_window(window)
    {
    }

    // Guarded pointers turn null when announcer or window is destroyed, so an interface still held
    // elsewhere reports itself invalid.
    bool isValid() const override { return m_announcer && m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    // Its window is its parent, but it is none of the window's children.
    QAccessibleInterface *parent() const override
    {
        return m_window ? QAccessible::queryAccessibleInterface(m_window.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_announcer ? m_announcer->LastSaid() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    QPointer<ScreenReaderAnnouncer> m_announcer;
    QPointer<QWidget> m_window;
};

} // namespace

ScreenReaderAnnouncer::ScreenReaderAnnouncer(QWidget *window)
    : QObject(window), m_window(window)
{
    setObjectName(QLatin1String(kObjectName));
    // Qt's registry owns the interface from here on; the id is the handle for finding it and for
    // deleting it in the destructor.
    m_id = QAccessible::registerAccessibleInterface(new NotificationAccessible(this, window));
}

ScreenReaderAnnouncer::~ScreenReaderAnnouncer()
{
    QAccessible::deleteAccessibleInterface(m_id);
}

ScreenReaderAnnouncer *ScreenReaderAnnouncer::Of(QWidget *widget)
{
    QWidget *window = widget->window();
    // Direct children only: a dialog parented to this window is a window too, and its announcer
    // must not be taken for this one's.
    auto *announcer =
        window->findChild<ScreenReaderAnnouncer *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    return announcer ? announcer : new ScreenReaderAnnouncer(window);
}

QAccessibleInterface *ScreenReaderAnnouncer::Notification() const
{
    return QAccessible::accessibleInterface(m_id);
}

void ScreenReaderAnnouncer::Say(const QString &sentence)
{
    if (sentence.isEmpty())
        return;
    // Stored before the event goes out, because a listener may read the name while the event is
    // being delivered.
    m_lastSaid = sentence;
    QAccessibleEvent shown(Notification(), QAccessible::ObjectShow);
    Announce(shown);
}

} // namespace tarvik
