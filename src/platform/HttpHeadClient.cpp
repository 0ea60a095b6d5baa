/*
 * Sends one HEAD request through libcurl and keeps the answer. Head() sets up an easy handle and
 * lets CurlEventBridge run it; meanwhile curl passes header lines and body data to CollectHeader()
 * and CollectBody(), which fill a Response on Head()'s stack. That Response is copied to the
 * members before the outcome is judged, and each failure found leaves as an EHttpError.
 */
#include "platform/HttpHeadClient.h"

#include "platform/CurlEventBridge.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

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
    // The static runs curl's global set-up once and remembers the outcome, so after a failure each
    // later request throws the same error.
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
    // Tells Head() why the transfer was aborted; curl itself would report no more than a failed
    // write.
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
    // Tested before appending, so the stored header never exceeds the limit. As a new status line
    // has just cleared it, the limit counts per response, not across redirections.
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

} // namespace

HttpHeadClient::HttpHeadClient(QObject *parent) : QObject(parent) {}

HttpHeadClient::~HttpHeadClient() = default;

void HttpHeadClient::Head(const QString &url, std::chrono::milliseconds timeLimit)
{
    // Waiting dispatches the application's events, so a handler may call Head() again. The nested
    // call is refused before it touches the running request's results or its busy flag.
    if (m_busy)
        throw EHttpError("a request is already running");
    m_busy = true;
    // Clears the flag on every way out, exceptions included.
    struct Release {
        bool &busy;
        ~Release() { busy = false; }
    } release{m_busy};

    m_header.clear();
    m_body.clear();
    m_statusCode = 0;
    InitialiseCurlOnce();

    // A setting of 2 cuts a limit of 3000 ms to 2000; 5 leaves it at 3000, and 0 is ignored.
    if (m_timeOut > 0)
        timeLimit = std::min<std::chrono::milliseconds>(timeLimit, std::chrono::seconds(m_timeOut));
    // At least 1, because curl takes a time-out of 0 as its default, not as no time at all.
    const long limitMs = std::max<long>(1, static_cast<long>(timeLimit.count()));

    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy)
        throw EHttpError("libcurl: cannot create a request");
    curl_slist *headers = nullptr;
    for (const char *line : RequestHeaders) {
        curl_slist *grown = curl_slist_append(headers, line);
        if (!grown) {
            // A failed append leaves the old list intact, and no unique_ptr owns it yet.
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
        // The bridge's scope ends first, detaching the handle from its multi handle while the
        // handle and the Response still exist.
        CurlEventBridge bridge(e, timeLimit);
        result = bridge.Run();
    }

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    // Stored before the checks below, so a caller that catches the error can still read what
    // arrived.
    m_header = response.header;
    m_body = response.body;
    m_statusCode = static_cast<int>(status);

    // Must precede the general check: the abort also makes result an error, with a less telling
    // message.
    if (response.headerTooLarge)
        throw EHttpError("the response header is larger than 64 KiB");
    if (result != CURLE_OK) {
        std::string message = curl_easy_strerror(result);
        if (errorText[0] != '\0')
            message += std::string(": ") + errorText;
        throw EHttpError(message);
    }
    // curl can report success although the empty line ending the header never came.
    if (!response.headerComplete)
        throw EHttpError("the connection closed in the middle of the response header");
}

} // namespace tarvik
