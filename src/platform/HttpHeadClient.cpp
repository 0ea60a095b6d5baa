#include "platform/HttpHeadClient.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace tarvik {

namespace {

// The request lines after "Host", in this order. The first entry drops curl's
// own "Accept: */*".
constexpr const char *RequestHeaders[] = {
    "Accept:",
    "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff",
    "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript",
    "Content-type: application/x-www-form-urlencoded",
};

void InitialiseCurlOnce()
{
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw EHttpError(std::string("libcurl: ") + curl_easy_strerror(result));
}

struct EasyDeleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// What the callbacks collect from one request.
struct Response {
    QByteArray header;
    QByteArray body;
    bool headerComplete = false;
    bool headerTooLarge = false;
};

size_t CollectHeader(char *data, size_t size, size_t count, void *userData)
{
    auto &response = *static_cast<Response *>(userData);
    const size_t length = size * count;
    const QByteArrayView line(data, static_cast<qsizetype>(length));
    // Each redirection starts a new response; only the last one is kept.
    if (line.startsWith("HTTP/")) {
        response.header.clear();
        response.body.clear();
        response.headerComplete = false;
    }
    if (response.header.size() + line.size() > HttpHeadClient::MaxHeaderSize) {
        response.headerTooLarge = true;
        return 0; // aborts the transfer
    }
    response.header.append(line);
    if (line == "\r\n" || line == "\n")
        response.headerComplete = true;
    return length;
}

size_t CollectBody(char *data, size_t size, size_t count, void *userData)
{
    auto &response = *static_cast<Response *>(userData);
    response.body.append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// Runs one easy handle through curl's multi interface from a local event loop:
// a socket notifier per socket curl watches and a timer for curl's time-outs,
// so that the wait dispatches the application's events like any other.
class EventLoopTransfer {
public:
    EventLoopTransfer(CURL *easy, std::chrono::milliseconds timeLimit)
        : m_easy(easy), m_multi(curl_multi_init())
    {
        if (!m_multi)
            throw EHttpError("libcurl: cannot create a transfer");
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &EventLoopTransfer::WatchSocket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &EventLoopTransfer::StartTimer);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);

        m_curlTimer.setSingleShot(true);
        m_curlTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_curlTimer, &QTimer::timeout, &m_loop,
                         [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
        // Should curl ever overrun its own time-out, the limit still holds.
        m_deadline.setSingleShot(true);
        m_deadline.setTimerType(Qt::PreciseTimer);
        m_deadline.setInterval(timeLimit);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_loop, [this] {
            Finish(CURLE_OPERATION_TIMEDOUT);
        });
    }

    ~EventLoopTransfer()
    {
        // Removing the handle closes its connection, which may still call
        // WatchSocket: the notifiers must outlive it.
        if (m_added)
            curl_multi_remove_handle(m_multi, m_easy);
        curl_multi_cleanup(m_multi);
    }

    EventLoopTransfer(const EventLoopTransfer &) = delete;
    EventLoopTransfer &operator=(const EventLoopTransfer &) = delete;

    CURLcode Run()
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

private:
    struct Notifiers {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    static int WatchSocket(CURL *, curl_socket_t socket, int what, void *self, void *)
    {
        static_cast<EventLoopTransfer *>(self)->Watch(socket, what);
        return 0;
    }

    static int StartTimer(CURLM *, long timeoutMs, void *self)
    {
        auto &timer = static_cast<EventLoopTransfer *>(self)->m_curlTimer;
        if (timeoutMs < 0)
            timer.stop();
        else
            timer.start(static_cast<int>(std::min<long>(timeoutMs, 1000 * 60)));
        return 0;
    }

    void Watch(curl_socket_t socket, int what)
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

    void Enable(std::unique_ptr<QSocketNotifier> &notifier, curl_socket_t socket,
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

    void Retire(std::unique_ptr<QSocketNotifier> notifier)
    {
        if (!notifier)
            return;
        notifier->setEnabled(false);
        m_retired.push_back(std::move(notifier));
    }

    void Act(curl_socket_t socket, int flags)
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

    void Finish(CURLcode result)
    {
        if (m_done)
            return;
        m_done = true;
        m_result = result;
        m_curlTimer.stop();
        m_deadline.stop();
        m_loop.quit();
    }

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

} // namespace

HttpHeadClient::HttpHeadClient(QObject *parent) : QObject(parent) {}

HttpHeadClient::~HttpHeadClient() = default;

void HttpHeadClient::Head(const QString &url, std::chrono::milliseconds timeLimit)
{
    if (m_busy)
        throw EHttpError("a request is already running");
    m_busy = true;
    struct Release {
        bool &busy;
        ~Release() { busy = false; }
    } release{m_busy};

    m_header.clear();
    m_body.clear();
    m_statusCode = 0;
    InitialiseCurlOnce();

    if (m_timeOut > 0)
        timeLimit = std::min<std::chrono::milliseconds>(timeLimit, std::chrono::seconds(m_timeOut));
    const long limitMs = std::max<long>(1, static_cast<long>(timeLimit.count()));

    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy)
        throw EHttpError("libcurl: cannot create a request");
    curl_slist *headers = nullptr;
    for (const char *line : RequestHeaders) {
        curl_slist *grown = curl_slist_append(headers, line);
        if (!grown) {
            curl_slist_free_all(headers);
            throw EHttpError("libcurl: out of memory");
        }
        headers = grown;
    }
    const std::unique_ptr<curl_slist, ListDeleter> headerList(headers);

    Response response;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    const QByteArray proxy = m_proxy.toUtf8();
    CURL *e = easy.get();
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e, CURLOPT_URL, address.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(e, CURLOPT_HTTP09_ALLOWED, 0L);
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, MaxRedirections);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // An empty proxy also overrides http_proxy and friends in the environment.
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.constData());
    if (m_port != 0)
        curl_easy_setopt(e, CURLOPT_PORT, static_cast<long>(m_port));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limitMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &response);

    CURLcode result;
    {
        EventLoopTransfer transfer(e, timeLimit);
        result = transfer.Run();
    }

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    m_header = response.header;
    m_body = response.body;
    m_statusCode = static_cast<int>(status);

    if (response.headerTooLarge)
        throw EHttpError("the response header is larger than 64 KiB");
    if (result != CURLE_OK) {
        std::string message = curl_easy_strerror(result);
        if (errorText[0] != '\0')
            message += std::string(": ") + errorText;
        throw EHttpError(message);
    }
    if (!response.headerComplete)
        throw EHttpError("the connection closed in the middle of the response header");
}

} // namespace tarvik
