#include "forms/VersionCheck.h"

#include "forms/ApplicationTitle.h"
#include "platform/HttpHeadClient.h"

#include <QMessageBox>

namespace tarvik {

namespace {

// Only an answer that says the page exists announces a newer version. Judging
// by the status code rather than by "404" anywhere in the header keeps a
// server error from announcing one, and a Content-Length like 14040 from
// hiding one.
bool AnnouncesNewerVersion(int statusCode)
{
    return statusCode >= 200 && statusCode <= 299;
}

void ShowNewerVersionMessage(QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ApplicationTitle),
                    QStringLiteral("A newer version is available! Check our site for details. "),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("NewerVersionMessage"));
    box.exec();
}

} // namespace

void CheckNewerVersion(HttpHeadClient &http, const QString &homePageUrl, QWidget *parent) noexcept
{
    try {
        http.SetInputFileMode(false);
        http.SetOutputFileMode(false);
        http.SetReportLevel(2);
        http.Head(homePageUrl + QLatin1String(OldVersionPagePath));
        if (AnnouncesNewerVersion(http.StatusCode()))
            ShowNewerVersionMessage(parent);
    } catch (...) {
        // The check is a courtesy: whatever went wrong, start-up goes on.
    }
}

} // namespace tarvik
