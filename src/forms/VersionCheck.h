#pragma once

#include <QString>

class QWidget;

namespace tarvik {

class HttpHeadClient;

// The page the web site publishes once this version, 1.0, has become an old one.
inline constexpr char OldVersionPagePath[] = "/OldVersions/OldVersion1.0.htm";

// Asks the web site at homePageUrl whether a newer version has been published
// and, if so, tells the user in a modal message box and returns once it is
// closed. Blocks while the request runs (the application's events keep being
// dispatched). Every failure ends the check silently: nothing is shown and
// nothing is thrown.
void CheckNewerVersion(HttpHeadClient &http, const QString &homePageUrl,
                       QWidget *parent = nullptr) noexcept;

} // namespace tarvik
