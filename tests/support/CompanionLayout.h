#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace tarvik::test {

// Holds a program's companion lookup, `find` (a program's folder in, the
// companion's path out), against a made-up installation: a prefix with bin/
// and the companion's installed folder, given relative to bin/. Nothing is
// found at first; then the installed companion; then the one beside the
// program, before it. A companion that must run is passed over while it
// lacks the execute bit.
inline void ExpectFoundBesideElseInstalled(const std::function<QString(const QString &)> &find,
                                           const QString &name, const QString &installedFolder,
                                           bool mustRun)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QDir root(prefix.path());
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString installedIn = QDir::cleanPath(bin + u'/' + installedFolder);
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")) && QDir().mkpath(installedIn));
    EXPECT_EQ(find(bin), QString()) << "none there";

    const auto place = [](const QString &path, bool executable) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                            | (executable ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
    };
    const QString installed = installedIn + u'/' + name;
    if (mustRun) {
        place(installed, false);
        EXPECT_EQ(find(bin), QString()) << "not executable";
    }
    place(installed, true);
    EXPECT_EQ(find(bin), installed);
    const QString beside = bin + u'/' + name;
    place(beside, true);
    EXPECT_EQ(find(bin), beside);
}

} // namespace tarvik::test
