#include "FormTestSupport.h"
#include "forms/AboutWindow.h"
#include "forms/BackDesignPicker.h"
#include "forms/MainWindow.h"
#include "forms/OddsTableWindow.h"
#include "forms/SecondaryWindows.h"
#include "forms/StartUp.h"
#include "forms/VersionCheck.h"
#include "support/ScriptedHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// The sizes title bars and task bars ask for, at a screen scale of 1 and 2;
// the desktop entry's larger icon comes from the installed icon theme.
const QList<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128};

TEST(StartUp, GivesTheApplicationItsIconAtEveryWindowSizeAndItsDesktopEntry)
{
    QApplication::setWindowIcon(QIcon());
    QGuiApplication::setDesktopFileName(QString());

    ApplicationWindows forms = CreateWindows(test::RefusingAddress());

    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : kIconSizes) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << "no " << size << " px icon";
        // Drawn on a transparent square: the felt disc is opaque in the middle,
        // the corners are clear.
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << size << " px";
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size << " px";
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size << " px";
    }
    EXPECT_EQ(sizes.size(), kIconSizes.size());
    // The installed desktop entry's file name, without ".desktop".
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(TARVIK_APP_ID));
    // The main window shows the application's icon.
    EXPECT_EQ(forms.mainWindow->windowIcon().availableSizes(), sizes);

    // Between sizes, the next larger picture scaled down; past the largest,
    // the largest as it is, never blown up.
    const struct {
        int asked;
        int given;
    } between[] = {{20, 20}, {40, 40}, {100, 100}, {256, 128}};
    for (const auto &c : between) {
        const QImage image = icon.pixmap(QSize(c.asked, c.asked)).toImage();
        EXPECT_EQ(image.size(), QSize(c.given, c.given)) << c.asked << " px asked";
        EXPECT_EQ(qAlpha(image.pixel(c.given / 2, c.given / 2)), 255) << c.asked << " px asked";
        EXPECT_EQ(icon.actualSize(QSize(c.asked, c.asked)), QSize(c.given, c.given)) << c.asked << " px asked";
    }
}

// Most runs never open them, so they cost nothing until then; once made they
// are hidden, stay for good and never end the program when closed.
TEST(StartUp, MakesTheSecondaryWindowsOnFirstUse)
{
    ApplicationWindows forms = CreateWindows(test::RefusingAddress());
    SecondaryWindows &secondary = *forms.secondaryWindows;
    EXPECT_EQ(secondary.AboutIfMade(), nullptr);
    EXPECT_EQ(secondary.OddsTableIfMade(), nullptr);
    EXPECT_EQ(secondary.BackDesignsIfMade(), nullptr);

    forms.mainWindow->Ui().oddsTableAction->trigger();
    ASSERT_NE(secondary.OddsTableIfMade(), nullptr) << "Help, Odds Table made no window";
    EXPECT_TRUE(secondary.OddsTableIfMade()->isVisible());
    EXPECT_EQ(&secondary.OddsTable(), secondary.OddsTableIfMade()) << "made twice";
    secondary.OddsTable().close();

    const std::pair<const char *, QWidget *> windows[] = {
        {"Odds Table", &secondary.OddsTable()},
        {"About", &secondary.About()},
        {"back designs", &secondary.BackDesigns()},
    };
    for (const auto &[name, window] : windows) {
        EXPECT_FALSE(window->isVisible()) << name;
        EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose)) << name << " would end the program";
        EXPECT_TRUE(window->isWindow()) << name;
    }
    EXPECT_EQ(secondary.AboutIfMade(), &secondary.About());
    EXPECT_EQ(secondary.BackDesignsIfMade(), &secondary.BackDesigns());
}

// The request leaves before the main window is even asked to show, and the
// window, once asked, takes that answer: one request, and the message before
// the window.
TEST(StartUp, SendsTheVersionCheckAheadAndTellsOfANewerVersionFirst)
{
    test::ScriptedHttpServer server;
    server.Answer(OldVersionPagePath, test::ScriptedHttpServer::Reply::Send(
                                          test::ScriptedHttpServer::Response(200, "OK")));
    ApplicationWindows forms = CreateWindows(server.Url());
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.Requests().size() == 1; }, 5000))
        << "no request before the window was shown";

    int messages = 0;
    bool windowShownFirst = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            ++messages;
            const QWindow *window = forms.mainWindow->windowHandle();
            windowShownFirst = windowShownFirst || (window && window->isVisible());
            box->accept();
        }
    });
    watcher.start(10);
    forms.mainWindow->show();

    EXPECT_EQ(messages, 1) << "the newer-version message did not show once";
    EXPECT_FALSE(windowShownFirst) << "the main window showed before the message";
    EXPECT_EQ(server.Requests().size(), 1) << "asked again";
    EXPECT_TRUE(forms.mainWindow->isVisible());
}

} // namespace
} // namespace tarvik
