/*
 * Tries two candidate paths in turn and returns the first that passes, so a copy beside the
 * program hides the installed one.
 */
#include "platform/Companions.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik {

QString FindCompanion(const QString &programFolder, const QString &name, const QString &installedFolder,
                      CompanionKind kind)
{
    const QDir home(programFolder);
    for (const QString &candidate : {home.filePath(name), home.filePath(installedFolder + u'/' + name)}) {
        const QFileInfo file(candidate);
        // isFile() also turns away a folder of that name, which could count as executable.
        if (file.isFile() && (kind == CompanionKind::File || file.isExecutable()))
            return QDir::cleanPath(file.absoluteFilePath());
    }
    return {};
}

} // namespace tarvik
