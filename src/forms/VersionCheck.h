#pragma once

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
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

// The same check with its request sent ahead, on a thread of its own, so
// that the answer travels while start-up builds the windows; Finish() then
// takes the answer where the check belongs, before the main window shows.
class EarlyVersionCheck {
public:
    // Sends the request at once.
    explicit EarlyVersionCheck(const QString &homePageUrl);
    // Waits for the request if it still runs: never past its time limit.
    ~EarlyVersionCheck();

    EarlyVersionCheck(const EarlyVersionCheck &) = delete;
    EarlyVersionCheck &operator=(const EarlyVersionCheck &) = delete;

    const QString &HomePageUrl() const { return m_homePageUrl; }

    // As CheckNewerVersion: waits for the answer while the application's
    // events keep being dispatched, at most until the request's time limit
    // from its sending, then tells the user of a newer version in a modal
    // message box and returns once it is closed. Every failure ends it
    // silently. Call once.
    void Finish(QWidget *parent = nullptr) noexcept;

private:
    QString m_homePageUrl;
    QElapsedTimer m_sent;
    // Written by the request's thread before it ends, read after.
    std::shared_ptr<std::atomic<int>> m_statusCode;
    std::unique_ptr<QThread> m_thread;
};

} // namespace tarvik
