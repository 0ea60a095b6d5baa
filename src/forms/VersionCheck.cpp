#include "forms/VersionCheck.h"

#include "forms/ApplicationTitle.h"
#include "platform/Companions.h"
#include "platform/HttpHeadClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

namespace tarvik {

namespace {

// Both from the build (src/forms/CMakeLists.txt): the helper's file name, and
// the folder it is installed in, relative to the installed program's.
constexpr char kHelperName[] = TARVIK_VERSION_CHECK_NAME;
constexpr char kInstalledFolder[] = TARVIK_VERSION_CHECK_FOLDER;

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

// The helper writes the status code and nothing else: "404\n". Anything
// else, or a helper that failed, is no answer (0).
int StatusCodeOf(QProcess &helper)
{
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
        return 0;
    const QByteArray output = helper.read(16).trimmed();
    bool ok = false;
    const int code = output.toInt(&ok);
    return ok && code >= 100 && code <= 999 ? code : 0;
}

// Beyond the request's own limit: only a helper that overran it waits this long.
constexpr std::chrono::milliseconds kFinishSlack{500};

} // namespace

QString VersionCheckProgram()
{
    return VersionCheckProgramFor(QCoreApplication::applicationDirPath());
}

QString VersionCheckProgramFor(const QString &programFolder)
{
    return FindCompanion(programFolder, QLatin1String(kHelperName), QLatin1String(kInstalledFolder),
                         CompanionKind::Program);
}

VersionCheck::VersionCheck(const QString &homePageUrl, const QString &program)
    : m_homePageUrl(homePageUrl)
    , m_helper(std::make_unique<QProcess>())
{
    m_sent.start();
    m_helper->setObjectName(QStringLiteral("NMHTTP1"));
    // The check is silent: the helper's reasons for failing go nowhere.
    m_helper->setStandardInputFile(QProcess::nullDevice());
    m_helper->setStandardErrorFile(QProcess::nullDevice());
    if (program.isEmpty())
        return; // no helper to run: Finish() finds no answer
    // An argument list, never a shell: the address is passed as it is.
    m_helper->start(program, {homePageUrl + QLatin1String(OldVersionPagePath)}, QIODevice::ReadOnly);
}

VersionCheck::~VersionCheck()
{
    StopHelper();
}

void VersionCheck::StopHelper()
{
    if (m_helper->state() != QProcess::NotRunning) {
        m_helper->kill();
        m_helper->waitForFinished();
    }
}

void VersionCheck::Finish(QWidget *parent) noexcept
{
    try {
        QEventLoop loop;
        QObject::connect(m_helper.get(), &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(m_helper.get(), &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto left =
            HttpHeadClient::DefaultTimeLimit + kFinishSlack - std::chrono::milliseconds(m_sent.elapsed());
        // Connected first, then asked: a helper that ends in between still ends the wait.
        if (m_helper->state() != QProcess::NotRunning && left.count() > 0) {
            deadline.start(left);
            loop.exec();
        }
        if (m_helper->state() != QProcess::NotRunning) {
            StopHelper(); // overran its limit: no answer
            return;
        }
        if (AnnouncesNewerVersion(StatusCodeOf(*m_helper)))
            ShowNewerVersionMessage(parent);
    } catch (...) {
        // The check is a courtesy: whatever went wrong, start-up goes on.
    }
}

void CheckNewerVersion(const QString &homePageUrl, QWidget *parent) noexcept
{
    try {
        VersionCheck check(homePageUrl);
        check.Finish(parent);
    } catch (...) {
        // As above.
    }
}

} // namespace tarvik
