#include "platform/Announcements.h"

#include "platform/ScreenReaderAnnouncer.h"

#include <QWidget>

#include <utility>

namespace tarvik {

namespace {

ScopedAnnouncementListener::Listener &CurrentListener()
{
    static ScopedAnnouncementListener::Listener listener;
    return listener;
}

} // namespace

void Announce(QAccessibleEvent &event)
{
    if (CurrentListener())
        CurrentListener()(event);
    QAccessible::updateAccessibility(&event);
}

void Rename(QWidget *widget, const QString &name)
{
    if (widget->accessibleName() == name)
        return;
    // Qt sends the name change itself; the listener hears it here.
    widget->setAccessibleName(name);
    if (CurrentListener()) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        CurrentListener()(event);
    }
}

void Speak(QWidget *widget, const QString &sentence)
{
    ScreenReaderAnnouncer::Of(widget)->Say(sentence);
}

ScopedAnnouncementListener::ScopedAnnouncementListener(Listener listener)
    : m_previous(std::exchange(CurrentListener(), std::move(listener)))
{
}

ScopedAnnouncementListener::~ScopedAnnouncementListener()
{
    CurrentListener() = std::move(m_previous);
}

} // namespace tarvik
