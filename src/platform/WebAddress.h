#pragma once

#include <QString>

namespace tarvik {

// The program's built-in web addresses, chosen when it is built.
QString HomePageUrl();
QString MakerHomePageUrl();
QString ContributorSiteUrl();

// Hands url to the system, which opens it in the user's browser. Whether that
// worked is of no concern to the program.
void OpenWebAddress(const QString &url);

} // namespace tarvik
