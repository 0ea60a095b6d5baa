// The web addresses of the end-to-end tests' copy of the program, in place of
// the built-in ones: under the site named by TARVIK_E2E_SITE
// ("http://127.0.0.1:<port>"), which the test that starts the copy serves on a
// port of its own. Read only here, so the product knows no such variable.
#include "platform/WebAddress.h"

#include <QtGlobal>

namespace tarvik {

namespace {

QString Site()
{
    const QString site = qEnvironmentVariable("TARVIK_E2E_SITE");
    // Only the tests start this copy; without the site it would ask nobody
    // knows whom.
    if (site.isEmpty())
        qFatal("TARVIK_E2E_SITE is not set: this copy of the program is for the end-to-end tests");
    return site;
}

} // namespace

QString HomePageUrl()
{
    return Site();
}

QString MakerHomePageUrl()
{
    return Site() + QStringLiteral("/maker");
}

QString ContributorSiteUrl()
{
    return Site() + QStringLiteral("/contributor");
}

} // namespace tarvik
