#pragma once

#include "platform/Announcements.h"

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tarvik::test {

// Records what the widgets tell a screen reader while it lives. (Qt hands
// its accessibility events only to an active platform bridge, which the
// offscreen platform has not.)
class AccessibleEvents {
public:
    struct Event {
        QPointer<QObject> object;
        QAccessible::Event type;
        QVariant value;             // a value change's new value
        QAccessible::State changed; // a state change's changed states
        QString name;               // the object's name as the event was sent
        QAccessible::Role role = QAccessible::NoRole;
        QString text;               // a text update's new text
    };

    const std::vector<Event> &All() const { return m_events; }
    void Clear() { m_events.clear(); }

    // The events of one kind about one object, in order.
    std::vector<Event> Of(const QObject *object, QAccessible::Event type) const
    {
        std::vector<Event> found;
        for (const Event &event : m_events)
            if (event.object == object && event.type == type)
                found.push_back(event);
        return found;
    }

    // The names an object was announced with, in order.
    QStringList NamesOf(const QObject *object) const
    {
        QStringList names;
        for (const Event &event : Of(object, QAccessible::NameChanged))
            names.append(event.name);
        return names;
    }

    // The sentences a screen reader was made to say (see Speak), in order.
    QStringList Spoken() const
    {
        QStringList sentences;
        for (const Event &event : m_events)
            if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification)
                sentences.append(event.name);
        return sentences;
    }

private:
    void Record(QAccessibleEvent &event)
    {
        Event recorded;
        recorded.object = event.object();
        recorded.type = event.type();
        if (QAccessibleInterface *face = event.accessibleInterface()) {
            recorded.name = face->text(QAccessible::Name);
            recorded.role = face->role();
        }
        if (event.type() == QAccessible::TextUpdated)
            recorded.text = static_cast<QAccessibleTextUpdateEvent &>(event).textInserted();
        if (event.type() == QAccessible::ValueChanged)
            recorded.value = static_cast<QAccessibleValueChangeEvent &>(event).value();
        if (event.type() == QAccessible::StateChanged)
            recorded.changed = static_cast<QAccessibleStateChangeEvent &>(event).changedStates();
        m_events.push_back(recorded);
    }

    std::vector<Event> m_events;
    ScopedAnnouncementListener m_listener{[this](QAccessibleEvent &event) { Record(event); }};
};

} // namespace tarvik::test
