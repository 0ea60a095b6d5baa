#include "forms/AboutWindow.h"
#include "forms/OddsTableWindow.h"
#include "platform/PictureView.h"
#include "platform/WebAddress.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvik {
namespace {

// Takes the addresses that would go to the browser.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void Open(const QUrl &url) { urls.append(url); }
};

TEST(AboutPosition, CentresOverTheMainWindowRoundingEachHalfDown)
{
    struct Case {
        const char *what;
        QRect mainOuter;
        QSize aboutOuter;
        QPoint expected;
    };
    const Case cases[] = {
        // top 100 + 240 - 175, left 200 + 353 - 175
        {"full main window", QRect(200, 100, 707, 481), QSize(350, 350), QPoint(378, 165)},
        {"compact main window", QRect(40, 50, 300, 280), QSize(350, 350), QPoint(15, 15)},
        {"odd About size", QRect(0, 0, 101, 101), QSize(351, 351), QPoint(-125, -125)},
        {"left partly off the screen", QRect(-600, -300, 707, 481), QSize(350, 350),
         QPoint(-422, -235)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AboutPosition(c.mainOuter, c.aboutOuter), c.expected);
    }
}

class AboutFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "Open");
        about = std::make_unique<AboutWindow>();
        mainWindow.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        mainWindow.setGeometry(200, 100, 707, 481);
    }
    void TearDown() override
    {
        about.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    // Shows the About window modally over the main window, runs whileOpen once
    // it is on screen, and notes whether it was still open afterwards; closes
    // it then if the actions did not. Returns the modal result.
    int RunModal(const std::function<void()> &whileOpen)
    {
        stillOpen = false;
        bool ran = false;
        QTimer::singleShot(0, about.get(), [&] {
            ran = true;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(about.get()));
            whileOpen();
            stillOpen = about->isVisible();
            if (stillOpen)
                about->reject();
        });
        const int result = about->showOver(mainWindow);
        EXPECT_TRUE(ran);
        return result;
    }

    UrlRecorder recorder;
    QWidget mainWindow;
    std::unique_ptr<AboutWindow> about;
    bool stillOpen = false;
};

TEST_F(AboutFormTest, IsABorderlessPictureOfItsOwnSize)
{
    EXPECT_EQ(about->objectName(), QStringLiteral("AboutForm"));
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about->windowModality(), Qt::ApplicationModal);
    ASSERT_NE(about->Ui().picture, nullptr);
    EXPECT_EQ(about->findChild<PictureView *>(QStringLiteral("Image1")), about->Ui().picture);
    EXPECT_EQ(about->Ui().picture->Picture().size(), QSize(350, 350));
    EXPECT_EQ(about->Ui().picture->geometry(), QRect(0, 0, 350, 350));
    EXPECT_EQ(about->size(), QSize(350, 350));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_FALSE(about->isVisible()) << "created hidden";
}

TEST_F(AboutFormTest, LinkAreasLieOverTheAddressesWithTheHandPointer)
{
    struct Case {
        const char *name;
        PictureView *AboutWindow::Controls::*field;
        QRect geometry;
    };
    const Case cases[] = {
        {"Image3", &AboutWindow::Controls::homePageLink, QRect(88, 80, 161, 25)},
        {"Image2", &AboutWindow::Controls::contributorLink, QRect(168, 240, 161, 25)},
        {"Image4", &AboutWindow::Controls::makerLink, QRect(56, 312, 233, 33)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PictureView *area = about->findChild<PictureView *>(QString::fromLatin1(c.name));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area, about->Ui().*c.field);
        EXPECT_EQ(area->geometry(), c.geometry);
        EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(area->Picture().isNull()) << "a link area draws nothing";
        EXPECT_EQ(about->childAt(c.geometry.center()), area) << "lies under Image1";
    }
}

TEST_F(AboutFormTest, PlacedOverTheFullAndTheCompactMainWindow)
{
    about->placeOver(mainWindow);
    EXPECT_EQ(about->pos(), QPoint(378, 165));

    mainWindow.setGeometry(40, 50, 300, 280);
    RunModal([] {});
    EXPECT_EQ(about->pos(), QPoint(15, 15));
}

TEST_F(AboutFormTest, PlacedOverAFramedMainWindowByItsOuterRectangle)
{
    QWidget framed;
    framed.resize(600, 400);
    framed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&framed));
    const QSize frame = framed.frameGeometry().size() - framed.size();
    framed.move(200, 100);
    framed.resize(QSize(707, 481) - frame);
    ASSERT_EQ(framed.frameGeometry(), QRect(200, 100, 707, 481));

    about->placeOver(framed);
    EXPECT_EQ(about->frameGeometry().topLeft(), QPoint(378, 165));
}

TEST_F(AboutFormTest, IsTheTransientOfTheMainWindowItIsShownOver)
{
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    QWindow *owner = nullptr;
    RunModal([&] { owner = about->windowHandle()->transientParent(); });
    EXPECT_EQ(owner, mainWindow.windowHandle());
    EXPECT_NE(owner, nullptr);
}

TEST_F(AboutFormTest, ClicksOpenTheAddressUnderThemOrCloseTheWindow)
{
    struct Case {
        const char *what;
        QPoint at;
        QString opens; // empty: the click closes the window
    };
    const Case cases[] = {
        {"corner of the picture", QPoint(10, 10), QString()},
        {"product's address", QPoint(100, 90), HomePageUrl()},
        {"contributor's address", QPoint(250, 250), ContributorSiteUrl()},
        {"maker's address", QPoint(170, 330), MakerHomePageUrl()},
        {"first pixel of the product's address", QPoint(88, 80), HomePageUrl()},
        {"just left of the product's address", QPoint(87, 90), QString()},
        {"last pixel of the maker's address", QPoint(288, 344), MakerHomePageUrl()},
        {"just below the contributor's address", QPoint(250, 265), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        recorder.urls.clear();
        const int result = RunModal(
            [&] { QTest::mouseClick(about->childAt(c.at), Qt::LeftButton, {},
                                    about->childAt(c.at)->mapFrom(about.get(), c.at)); });
        if (c.opens.isEmpty()) {
            EXPECT_FALSE(stillOpen) << "a click on the picture closes it";
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_TRUE(recorder.urls.isEmpty());
        } else {
            EXPECT_TRUE(stillOpen) << "a link leaves the window open";
            ASSERT_EQ(recorder.urls.size(), 1);
            EXPECT_EQ(recorder.urls.front(), QUrl(c.opens));
        }
        EXPECT_FALSE(about->isVisible());
    }
}

TEST_F(AboutFormTest, WhileOpenNoOtherWindowTakesInput)
{
    auto *button = new QPushButton(QStringLiteral("1"), &mainWindow);
    button->setGeometry(10, 10, 40, 30);
    QSignalSpy clicks(button, &QPushButton::clicked);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

    OddsTableWindow table(&mainWindow);
    table.showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const QPoint tablePos = table.pos();

    // Through the window system, where a modal window blocks the others.
    auto clickButton = [&] {
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, QPoint(30, 25));
    };
    auto dragTable = [&] {
        QWindow *window = table.windowHandle();
        const QPoint pressed = window->mapToGlobal(QPoint(100, 100));
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(window, window->mapFromGlobal(pressed + QPoint(40, 10)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(pressed + QPoint(40, 10)));
    };

    RunModal([&] {
        EXPECT_EQ(QApplication::activeModalWidget(), about.get());
        clickButton();
        dragTable();
    });
    EXPECT_EQ(clicks.count(), 0) << "the main window took a click";
    EXPECT_EQ(table.pos(), tablePos) << "the Odds Table window took a drag";

    // Closed, it lets them go again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    clickButton();
    EXPECT_EQ(clicks.count(), 1);
    dragTable();
    EXPECT_EQ(table.pos(), tablePos + QPoint(40, 10));
}

} // namespace
} // namespace tarvik

#include "test_AboutWindow.moc"
