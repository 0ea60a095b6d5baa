#pragma once

#include "forms/MainWindow.h"
#include "session/DrillSession.h"
#include "support/RefusingPort.h"
#include "support/ScriptedRandom.h"
#include "trainer/BuiltInCharts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvik::test {

// An address on loopback that refuses for the whole test run: the version
// check fails at once.
inline QString RefusingAddress()
{
    return RefusingPort::Shared().Url();
}

// The session a test's main window shows, made before the window and gone after it.
struct OwnDrillSession {
    OwnDrillSession(RandomSource &random, const Clock &clock) : session(BuiltInCharts::HandGroups(), random, clock) {}
    DrillSession session;
};

// The main window as the program makes it: over a drill of the hand groups
// of its own, dealing from `random` and reading `clock`.
class TestMainWindow : private OwnDrillSession, public MainWindow {
public:
    explicit TestMainWindow(RandomSource &random, const Clock &clock = SystemClock::Instance())
        : OwnDrillSession(random, clock), MainWindow(OwnDrillSession::session)
    {
    }
};

// Makes the main window, asks no one for a newer version, shows it and waits
// until it is on the screen: the first showing deals the first hand from `random`.
inline std::unique_ptr<MainWindow> ShowMainWindow(RandomSource &random, const Clock &clock = SystemClock::Instance())
{
    auto window = std::make_unique<TestMainWindow>(random, clock);
    window->SetVersionCheckAddress(RefusingAddress());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        ADD_FAILURE() << "the main window never showed";
    return window;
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
