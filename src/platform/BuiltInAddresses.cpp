// The built-in web addresses. This file is compiled once for each set of
// addresses (see tarvik_web_addresses in CMakeLists.txt), so it holds nothing
// else.
#include "platform/WebAddress.h"

#include "platform/BuildSettings.h"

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

} // namespace tarvik
