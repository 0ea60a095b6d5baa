#include "platform/WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

namespace tarvik {

void OpenWebAddress(const QString &url)
{
    static_cast<void>(QDesktopServices::openUrl(QUrl(url)));
}

} // namespace tarvik
