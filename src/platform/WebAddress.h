#pragma once

#include <QString>

namespace tarvik {

// The program's built-in web addresses, chosen when it is built (each copy of
// the program links its own set; see tarvik_web_addresses).
QString HomePageUrl();
QString MakerHomePageUrl();
QString ContributorSiteUrl();

// Hands url to the system, which opens it in the user's browser. Whether that
// worked is of no concern to the program.
void OpenWebAddress(const QString &url);

} // namespace tarvik
