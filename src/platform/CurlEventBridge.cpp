#include "platform/CurlEventBridge.h"

#include "platform/HttpHeadClient.h"

#include <algorithm>
#include <string>

namespace tarvik {

CurlEventBridge::CurlEventBridge(CURL *easy, std::chrono::milliseconds timeLimit)
    : m_easy(easy), m_multi(curl_multi_init())
{
    if (!m_multi)
        throw EHttpError("libcurl: cannot create a transfer");
    // curl looks names up on a thread of its own, and ending a transfer whose
    // lookup still runs (at its time-out or at our deadline) would join that
    // thread: wait out the system resolver's own time-outs, 2 x 5 s say, with
    // no events dispatched. With QUICK_EXIT curl detaches the thread instead.
    // It is left blocked in getaddrinfo() until the name server answers or the
    // resolver gives up; then it frees curl's copy of the name and the result
    // and ends. It touches nothing of ours, no request follows it, and it does
    // not hold the process back at exit. Unlike looking the first host up
    // ourselves and handing it to curl with CURLOPT_RESOLVE, this also covers
    // the hosts of redirections.
    curl_easy_setopt(m_easy, CURLOPT_QUICK_EXIT, 1L);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlEventBridge::WatchSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlEventBridge::StartTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);

    m_curlTimer.setSingleShot(true);
    m_curlTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_curlTimer, &QTimer::timeout, &m_loop,
                     [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
    // Should curl ever overrun its own time-out, the limit still holds.
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_deadline.setInterval(timeLimit);
    QObject::connect(&m_deadline, &QTimer::timeout, &m_loop,
                     [this] { Finish(CURLE_OPERATION_TIMEDOUT); });
}

CurlEventBridge::~CurlEventBridge()
{
    // Removing the handle closes its connection, which may still call
    // WatchSocket: the notifiers must outlive it.
    if (m_added)
        curl_multi_remove_handle(m_multi, m_easy);
    curl_multi_cleanup(m_multi);
}

CURLcode CurlEventBridge::Run()
{
    const CURLMcode added = curl_multi_add_handle(m_multi, m_easy);
    if (added != CURLM_OK)
        throw EHttpError(std::string("libcurl: ") + curl_multi_strerror(added));
    m_added = true;
    m_deadline.start();
    if (!m_curlTimer.isActive())
        m_curlTimer.start(0);
    if (!m_done)
        m_loop.exec();
    return m_result;
}

int CurlEventBridge::WatchSocket(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    static_cast<CurlEventBridge *>(self)->Watch(socket, what);
    return 0;
}

int CurlEventBridge::StartTimer(CURLM *, long timeoutMs, void *self)
{
    auto &timer = static_cast<CurlEventBridge *>(self)->m_curlTimer;
    if (timeoutMs < 0)
        timer.stop();
    else
        timer.start(static_cast<int>(std::min<long>(timeoutMs, 1000 * 60)));
    return 0;
}

void CurlEventBridge::Watch(curl_socket_t socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        auto found = m_watches.find(socket);
        if (found != m_watches.end()) {
            // This may run inside one of these notifiers' own signal.
            Retire(std::move(found->second.read));
            Retire(std::move(found->second.write));
            m_watches.erase(found);
        }
        return;
    }
    Notifiers &watch = m_watches[socket];
    Enable(watch.read, socket, QSocketNotifier::Read, what & CURL_POLL_IN);
    Enable(watch.write, socket, QSocketNotifier::Write, what & CURL_POLL_OUT);
}

void CurlEventBridge::Enable(std::unique_ptr<QSocketNotifier> &notifier, curl_socket_t socket,
                             QSocketNotifier::Type type, bool on)
{
    if (!on) {
        if (notifier)
            notifier->setEnabled(false);
        return;
    }
    if (!notifier) {
        notifier = std::make_unique<QSocketNotifier>(socket, type);
        const int flag = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &m_loop,
                         [this, socket, flag] { Act(socket, flag); });
    }
    notifier->setEnabled(true);
}

void CurlEventBridge::Retire(std::unique_ptr<QSocketNotifier> notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    m_retired.push_back(std::move(notifier));
}

void CurlEventBridge::Act(curl_socket_t socket, int flags)
{
    if (m_done)
        return;
    int running = 0;
    const CURLMcode code = curl_multi_socket_action(m_multi, socket, flags, &running);
    if (code != CURLM_OK) {
        Finish(CURLE_RECV_ERROR);
        return;
    }
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy)
            Finish(message->data.result);
    }
}

void CurlEventBridge::Finish(CURLcode result)
{
    if (m_done)
        return;
    m_done = true;
    m_result = result;
    m_curlTimer.stop();
    m_deadline.stop();
    m_loop.quit();
}

} // namespace tarvik
