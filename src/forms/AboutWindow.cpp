#include "forms/AboutWindow.h"

#include "forms/WindowPictures.h"
#include "platform/PictureView.h"
#include "platform/ScreenPlacement.h"
#include "platform/WebAddress.h"

#include <QWindow>

namespace tarvik {

namespace {

// The link areas lie over the addresses that the picture shows.
constexpr QRect kHomePageLinkGeometry(88, 80, 161, 25);  // the product's home page
constexpr QRect kContributorLinkGeometry(168, 240, 161, 25); // the contributor's site
constexpr QRect kMakerLinkGeometry(56, 312, 233, 33);  // the maker's home page

PictureView *NewLinkArea(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *area = new PictureView(parent);
    area->setObjectName(name);
    area->setGeometry(geometry);
    area->setCursor(Qt::PointingHandCursor);
    return area;
}

} // namespace

QPoint AboutPosition(const QRect &mainOuter, const QSize &aboutOuter)
{
    const int top = mainOuter.top() + mainOuter.height() / 2 - aboutOuter.height() / 2;
    const int left = mainOuter.left() + mainOuter.width() / 2 - aboutOuter.width() / 2;
    return QPoint(left, top);
}

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Blocks the Odds Table window as well as the main window.
    setWindowModality(Qt::ApplicationModal);

    m_ui.picture = new PictureView(this);
    m_ui.picture->setObjectName(QStringLiteral("Image1"));
    m_ui.picture->move(0, 0);
    m_ui.picture->SetAutoSize(true);
    m_ui.picture->SetPictureSource(&AboutPicture);

    // Created after the picture, so they lie above it and take their own clicks.
    m_ui.homePageLink = NewLinkArea(this, QStringLiteral("Image3"), kHomePageLinkGeometry);
    m_ui.contributorLink = NewLinkArea(this, QStringLiteral("Image2"), kContributorLinkGeometry);
    m_ui.makerLink = NewLinkArea(this, QStringLiteral("Image4"), kMakerLinkGeometry);

    connect(m_ui.picture, &PictureView::clicked, this, &AboutWindow::onPictureClicked);
    connect(m_ui.contributorLink, &PictureView::clicked, this, &AboutWindow::openContributorSite);
    connect(m_ui.homePageLink, &PictureView::clicked, this, &AboutWindow::openHomePage);
    connect(m_ui.makerLink, &PictureView::clicked, this, &AboutWindow::openMakerHomePage);

    fitToPicture();
}

void AboutWindow::fitToPicture()
{
    setFixedSize(m_ui.picture->width(), m_ui.picture->height());
}

void AboutWindow::placeOver(const QWidget &mainWindow)
{
    MoveOuterFrameTo(*this, AboutPosition(OuterFrame(mainWindow), OuterFrame(*this).size()));
}

int AboutWindow::showOver(const QWidget &mainWindow)
{
    // Transient for the main window itself, not just for the application: the
    // window manager keeps it above that window and treats the two as one.
    create();
    windowHandle()->setTransientParent(mainWindow.window()->windowHandle());
    m_over = &mainWindow;
    const int result = exec();
    m_over = nullptr;
    return result;
}

void AboutWindow::showEvent(QShowEvent *event)
{
    // Placed now, from the main window's frame as it is at this moment.
    if (m_over)
        placeOver(*m_over);
    QDialog::showEvent(event);
}

void AboutWindow::onPictureClicked()
{
    accept();
}

void AboutWindow::openContributorSite()
{
    OpenWebAddress(ContributorSiteUrl());
}

void AboutWindow::openHomePage()
{
    OpenWebAddress(HomePageUrl());
}

void AboutWindow::openMakerHomePage()
{
    OpenWebAddress(MakerHomePageUrl());
}

} // namespace tarvik
