#include "platform/WebAddress.h"

#include "platform/BuildSettings.h"

#include <QDesktopServices>
#include <QUrl>

namespace tarvik {

QString HomePageUrl()
{
    return QStringLiteral(TARVIK_HOME_PAGE_URL);
}

QString MakerHomePageUrl()
{
    return QStringLiteral(TARVIK_MAKER_HOME_PAGE_URL);
}

QString ContributorSiteUrl()
{
    return QStringLiteral(TARVIK_CONTRIBUTOR_SITE_URL);
}

void OpenWebAddress(const QString &url)
{
    static_cast<void>(QDesktopServices::openUrl(QUrl(url)));
}

} // namespace tarvik
