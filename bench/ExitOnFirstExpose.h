#pragma once

#include <QObject>

class QWidget;

namespace tarvik::bench {

// Ends the event loop once the watched window has first been exposed and
// drawn: the moment a user would first see it. Needs a QApplication.
class ExitOnFirstExpose : public QObject {
public:
    explicit ExitOnFirstExpose(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_exiting = false;
};

} // namespace tarvik::bench
