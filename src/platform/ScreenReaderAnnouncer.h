#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace tarvik {

// Makes a screen reader say a sentence while the focus stays where it is.
//
// Orca (43, at its default settings) speaks an object of the notification
// role, by its name, when told that it is shown, wherever the focus is; it
// ignores changes of names, descriptions, values and texts on anything but
// the focused object, Qt's AT-SPI bridge sends name and description changes
// without the new text, and Qt 6.4 has no announcement of its own. So each
// window keeps a notification that nobody sees and that is no child of
// anything in the window (a tree walker never meets it): saying a sentence
// names it so and tells that it is shown.
class ScreenReaderAnnouncer : public QObject {
    Q_OBJECT

public:
    // The announcer of widget's window, made on first use and owned by the
    // window.
    static ScreenReaderAnnouncer *Of(QWidget *widget);
    ~ScreenReaderAnnouncer() override;

    // Says sentence, even the same one again; an empty one says nothing.
    void Say(const QString &sentence);
    // The last sentence said; empty before the first.
    QString LastSaid() const { return m_lastSaid; }
    // The notification a screen reader is shown.
    QAccessibleInterface *Notification() const;

private:
    explicit ScreenReaderAnnouncer(QWidget *window);

    QPointer<QWidget> m_window;
    QString m_lastSaid;
    QAccessible::Id m_id = 0;
};

} // namespace tarvik
