#include "forms/VersionCheck.h"

#include "forms/ApplicationTitle.h"
#include "platform/HttpHeadClient.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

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

// Asks; the status code of the answer, 0 for none.
int AskForOldVersionPage(HttpHeadClient &http, const QString &homePageUrl)
{
    http.SetInputFileMode(false);
    http.SetOutputFileMode(false);
    http.SetReportLevel(2);
    http.Head(homePageUrl + QLatin1String(OldVersionPagePath));
    return http.StatusCode();
}

// Beyond the request's own limit: only a request that overran it waits this long.
constexpr std::chrono::milliseconds kFinishSlack{500};

} // namespace

void CheckNewerVersion(HttpHeadClient &http, const QString &homePageUrl, QWidget *parent) noexcept
{
    try {
        if (AnnouncesNewerVersion(AskForOldVersionPage(http, homePageUrl)))
            ShowNewerVersionMessage(parent);
    } catch (...) {
        // The check is a courtesy: whatever went wrong, start-up goes on.
    }
}

EarlyVersionCheck::EarlyVersionCheck(const QString &homePageUrl)
    : m_homePageUrl(homePageUrl)
    , m_statusCode(std::make_shared<std::atomic<int>>(0))
{
    m_sent.start();
    m_thread.reset(QThread::create([homePageUrl, status = m_statusCode] {
        try {
            // Made here, so that its waiting runs on this thread's event loop.
            HttpHeadClient http;
            status->store(AskForOldVersionPage(http, homePageUrl));
        } catch (...) {
            status->store(0);
        }
    }));
    m_thread->setObjectName(QStringLiteral("VersionCheck"));
    m_thread->start();
}

EarlyVersionCheck::~EarlyVersionCheck()
{
    m_thread->wait();
}

void EarlyVersionCheck::Finish(QWidget *parent) noexcept
{
    try {
        QEventLoop loop;
        QObject::connect(m_thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto left = HttpHeadClient::DefaultTimeLimit + kFinishSlack - std::chrono::milliseconds(m_sent.elapsed());
        // Connected first, then asked: a request that ends in between still ends the wait.
        if (!m_thread->isFinished() && left.count() > 0) {
            deadline.start(left);
            loop.exec();
        }
        if (m_thread->isFinished() && AnnouncesNewerVersion(m_statusCode->load()))
            ShowNewerVersionMessage(parent);
    } catch (...) {
        // As above: start-up goes on.
    }
}

} // namespace tarvik
