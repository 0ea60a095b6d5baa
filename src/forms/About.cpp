#include "forms/About.h"

#include "platform/JpegImage.h"
#include "platform/TImage.h"
#include "platform/WebAddress.h"

namespace tarvik {

namespace {

// The link areas lie over the addresses that the picture shows.
constexpr QRect kImage3Geometry(88, 80, 161, 25);  // the product's home page
constexpr QRect kImage2Geometry(168, 240, 161, 25); // the contributor's site
constexpr QRect kImage4Geometry(56, 312, 233, 33);  // the maker's home page

TImage *NewLinkArea(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *area = new TImage(parent);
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

TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Blocks the Odds Table window as well as the main window.
    setWindowModality(Qt::ApplicationModal);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(0, 0);
    Image1->SetAutoSize(true);
    Image1->SetPicture(LoadJpegResource(QStringLiteral(":/window/About.jpg")));

    // Created after Image1, so they lie above it and take their own clicks.
    Image3 = NewLinkArea(this, QStringLiteral("Image3"), kImage3Geometry);
    Image2 = NewLinkArea(this, QStringLiteral("Image2"), kImage2Geometry);
    Image4 = NewLinkArea(this, QStringLiteral("Image4"), kImage4Geometry);

    connect(Image1, &TImage::clicked, this, &TAboutForm::Image1Click);
    connect(Image2, &TImage::clicked, this, &TAboutForm::Image2Click);
    connect(Image3, &TImage::clicked, this, &TAboutForm::Image3Click);
    connect(Image4, &TImage::clicked, this, &TAboutForm::Image4Click);

    FormCreate();
}

void TAboutForm::FormCreate()
{
    setFixedSize(Image1->width(), Image1->height());
}

void TAboutForm::PlaceOver(const QWidget &mainWindow)
{
    move(AboutPosition(mainWindow.frameGeometry(), frameGeometry().size()));
}

int TAboutForm::ShowOver(const QWidget &mainWindow)
{
    PlaceOver(mainWindow);
    return exec();
}

void TAboutForm::Image1Click()
{
    accept();
}

void TAboutForm::Image2Click()
{
    OpenWebAddress(ContributorSiteUrl());
}

void TAboutForm::Image3Click()
{
    OpenWebAddress(HomePageUrl());
}

void TAboutForm::Image4Click()
{
    OpenWebAddress(MakerHomePageUrl());
}

} // namespace tarvik
