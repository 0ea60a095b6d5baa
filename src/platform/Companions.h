#pragma once

#include <QString>

namespace tarvik {

// What a companion of the program must be to be taken.
enum class CompanionKind {
    File,    // a plugin, say
    Program, // to be started: executable too
};

// The companion `name` of a program living in programFolder: beside it, as
// in the build's folders, else in installedFolder (relative to
// programFolder, e.g. "../libexec/tarvik"), as installed. Found only
// relative to the program, never through the environment or the current
// folder. Empty when neither is there.
QString FindCompanion(const QString &programFolder, const QString &name, const QString &installedFolder,
                      CompanionKind kind);

} // namespace tarvik
