#include "platform/WebAddress.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the system's browser.
class UrlReceiver : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl &url) { opened.append(url); }
};

TEST(WebAddress, BuiltInAddressesAreTheBuildSettings)
{
    EXPECT_EQ(tarvik::HomePageUrl().toStdString(), TEST_HOME_PAGE_URL);
    EXPECT_EQ(tarvik::MakerHomePageUrl().toStdString(), TEST_MAKER_HOME_PAGE_URL);
    EXPECT_EQ(tarvik::ContributorSiteUrl().toStdString(), TEST_CONTRIBUTOR_SITE_URL);
}

TEST(WebAddress, BuiltInAddressesAreHttpWithoutPath)
{
    for (const QString &address :
         {tarvik::HomePageUrl(), tarvik::MakerHomePageUrl(), tarvik::ContributorSiteUrl()}) {
        const QUrl url(address, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << address.toStdString();
        EXPECT_EQ(url.scheme().toStdString(), "http") << address.toStdString();
        EXPECT_FALSE(url.host().isEmpty()) << address.toStdString();
        EXPECT_TRUE(url.path().isEmpty()) << address.toStdString();
    }
}

TEST(WebAddress, OpeningHandsTheAddressToTheSystem)
{
    UrlReceiver browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "Open");
    tarvik::OpenWebAddress(tarvik::MakerHomePageUrl());
    tarvik::OpenWebAddress(QStringLiteral("http://elsewhere.example/page?a=1"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened.at(0), QUrl(tarvik::MakerHomePageUrl()));
    EXPECT_EQ(browser.opened.at(1).toString().toStdString(), "http://elsewhere.example/page?a=1");
}

} // namespace

#include "test_WebAddress.moc"
