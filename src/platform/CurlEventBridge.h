#pragma once

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace tarvik {

// Runs one curl easy handle through curl's multi interface from a local Qt
// event loop: a socket notifier per socket curl watches and a timer for curl's
// time-outs, so that the wait dispatches the application's events like any
// other. The time limit holds through name resolution: a lookup still
// running at the end is left behind, not waited for.
class CurlEventBridge {
public:
    // Throws EHttpError when curl cannot set up a transfer.
    CurlEventBridge(CURL *easy, std::chrono::milliseconds timeLimit);
    ~CurlEventBridge();

    CurlEventBridge(const CurlEventBridge &) = delete;
    CurlEventBridge &operator=(const CurlEventBridge &) = delete;

    // Runs the transfer to its end, or until timeLimit has passed
    // (CURLE_OPERATION_TIMEDOUT). Call once.
    CURLcode Run();

private:
    struct Notifiers {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    static int WatchSocket(CURL *, curl_socket_t socket, int what, void *self, void *);
    static int StartTimer(CURLM *, long timeoutMs, void *self);

    void Watch(curl_socket_t socket, int what);
    void Enable(std::unique_ptr<QSocketNotifier> &notifier, curl_socket_t socket,
                QSocketNotifier::Type type, bool on);
    void Retire(std::unique_ptr<QSocketNotifier> notifier);
    void Act(curl_socket_t socket, int flags);
    void Finish(CURLcode result);

    CURL *m_easy;
    CURLM *m_multi;
    bool m_added = false;
    bool m_done = false;
    CURLcode m_result = CURLE_OK;
    QEventLoop m_loop;
    QTimer m_curlTimer;
    QTimer m_deadline;
    std::map<curl_socket_t, Notifiers> m_watches;
    std::vector<std::unique_ptr<QSocketNotifier>> m_retired;
};

} // namespace tarvik
