#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProcess;
class QWidget;

namespace tarvik {

// The page the web site publishes once this version, 1.0, has become an old one.
inline constexpr char OldVersionPagePath[] = "/OldVersions/OldVersion1.0.htm";

// The program that sends the check's request (tarvik-version-check): beside
// the running program, as in the build's folders, else where it is
// installed (../libexec/tarvik from it, by default). Empty when neither is
// there.
QString VersionCheckProgram();
// The same for a program living in programFolder.
QString VersionCheckProgramFor(const QString &programFolder);

// Asks the web site at homePageUrl whether a newer version has been
// published. The request goes out at construction, from a helper process,
// so that its answer travels while start-up goes on; Finish() takes the
// answer where the check belongs and, if a newer version is there, tells the
// user in a modal message box. Every failure ends the check silently:
// nothing is shown and nothing is thrown.
class VersionCheck {
public:
    // Sends the request at once. The helper is named objectName "NMHTTP1".
    explicit VersionCheck(const QString &homePageUrl, const QString &program = VersionCheckProgram());
    // Stops the helper if it still runs.
    ~VersionCheck();

    VersionCheck(const VersionCheck &) = delete;
    VersionCheck &operator=(const VersionCheck &) = delete;

    const QString &HomePageUrl() const { return m_homePageUrl; }

    // Waits for the answer while the application's events keep being
    // dispatched, at most until the request's time limit from its sending,
    // then tells the user of a newer version in a modal message box and
    // returns once it is closed. Call once.
    void Finish(QWidget *parent = nullptr) noexcept;

private:
    void StopHelper();

    QString m_homePageUrl;
    QElapsedTimer m_sent;
    std::unique_ptr<QProcess> m_helper;
};

// The whole check at once: sends the request, waits for it and tells the
// user, as VersionCheck does.
void CheckNewerVersion(const QString &homePageUrl, QWidget *parent = nullptr) noexcept;

} // namespace tarvik
