#pragma once

#include "support/ScriptedRandom.h"

#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace tarvik::test {

// An address on loopback where nothing listens: the version check fails at once.
inline QString RefusingAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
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
