#pragma once

#include "support/RefusingPort.h"
#include "support/ScriptedRandom.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace tarvik::test {

// An address on loopback that refuses for the whole test run: the version
// check fails at once.
inline QString RefusingAddress()
{
    return RefusingPort::Shared().Url();
}

// Watches for message boxes while a test runs, records their texts and
// closes them, so that no test waits for a person.
class MessageBoxCloser : public QObject {
public:
    MessageBoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->isVisible()) {
                    seen.push_back({box->objectName(), box->windowTitle(), box->text()});
                    box->accept();
                }
            }
        });
        m_timer.start(20);
    }

    struct Seen {
        QString objectName;
        QString title;
        QString text;
    };
    std::vector<Seen> seen;

private:
    QTimer m_timer;
};

} // namespace tarvik::test
