#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QWidget;

namespace tarvik {

// What the program tells a screen reader goes through here. Qt's
// accessibility hands each announcement to the platform's bridge (AT-SPI)
// while one is active, and shows it to nobody else; a listener hears them
// all, active bridge or not.

// Tells of a change: a new value, a new state, a new description.
void Announce(QAccessibleEvent &event);

// Gives the widget a new accessible name, which Qt announces; nothing at all
// when the name is the same.
void Rename(QWidget *widget, const QString &name);

// Has a screen reader say sentence now, the focus staying where it is (see
// ScreenReaderAnnouncer); the sentence belongs to widget's window.
void Speak(QWidget *widget, const QString &sentence);

// Hears every announcement while it lives; one at a time.
class ScopedAnnouncementListener {
public:
    using Listener = std::function<void(QAccessibleEvent &event)>;

    explicit ScopedAnnouncementListener(Listener listener);
    ~ScopedAnnouncementListener();
    ScopedAnnouncementListener(const ScopedAnnouncementListener &) = delete;
    ScopedAnnouncementListener &operator=(const ScopedAnnouncementListener &) = delete;

private:
    Listener m_previous;
};

} // namespace tarvik
