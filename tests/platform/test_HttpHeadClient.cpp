/*
 * Runs HttpHeadClient against a scripted server on loopback and checks the request bytes it sends,
 * the header and status it keeps, and the errors it throws. A test scripts replies by path, calls
 * Head(), then compares the client's state with the reply and with the requests the server
 * recorded. Replies must be scripted before Head(), which returns or throws when the request is
 * over. Tables of cases cover complete answers, the header limit, redirections and failures, with
 * LatestEnd() bounding how late a failure may come; the last tests cover settings and nested
 * requests.
 */
#include "platform/HttpHeadClient.h"
#include "support/RefusingPort.h"
#include "support/ScriptedHttpServer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using tarvik::EHttpError;
using tarvik::HttpHeadClient;
using tarvik::test::RefusingPort;
using tarvik::test::ScriptedHttpServer;
using Reply = ScriptedHttpServer::Reply;

// Slack over the client's time limit for a loaded machine (sanitizers, tests
// side by side) to schedule us.
constexpr auto Slack = 4000ms;

// The latest a failing request given limit may end. Given less than the
// client's default, it must also end before the default would have: else the
// limit given is not shown to count.
std::chrono::milliseconds LatestEnd(std::chrono::milliseconds limit)
{
    // A limit of 1000 ms allows an end up to 5000 ms, or up to the default limit if that is
    // sooner. A client that ignored its limit and ran to the default would therefore fail the
    // test.
    if (limit < HttpHeadClient::DefaultTimeLimit)
        return std::min<std::chrono::milliseconds>(limit + Slack, HttpHeadClient::DefaultTimeLimit);
    return limit + Slack;
}

// Time enough for a request to loopback that must succeed.
constexpr auto Ample = 10s;

// The port is part of the expected Host line because the server does not listen on the port that
// http implies.
QByteArray HostOf(const ScriptedHttpServer &server)
{
    return "127.0.0.1:" + QByteArray::number(server.Port());
}

// The whole request as bytes, so a header line that is added, dropped or moved fails the
// comparison, as does a change in its spelling.
QByteArray ExpectedRequest(const QByteArray &path, const QByteArray &host)
{
    return "HEAD " + path + " HTTP/1.0\r\n"
           "Host: " + host + "\r\n"
           "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
           "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n"
           "Content-type: application/x-www-form-urlencoded\r\n"
           "\r\n";
}

// Adds lines until the header has at least `size` bytes, counting 2 for each line's CRLF. It may
// overshoot by less than one line, which is at most 76 bytes at the sizes used here. That is why
// its callers keep 100 bytes away from the limit: 65436 ends at 65511 at most, still below 65536.
QByteArray HeaderOfSize(qsizetype size)
{
    QList<QByteArray> lines;
    qsizetype total = ScriptedHttpServer::Response(200, "OK").size();
    for (int i = 0; total < size; ++i) {
        QByteArray line = "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(60, 'f');
        total += line.size() + 2;
        lines.append(line);
    }
    return ScriptedHttpServer::Response(200, "OK", lines);
}

// Sets an environment variable for one scope.
class ScopedEnvironment {
public:
    // Keeps the name as a pointer, so it must outlive the object; the callers pass literals.
    ScopedEnvironment(const char *name, const QByteArray &value) : m_name(name)
    {
        // A variable that is set but empty differs from one that is not set, and the old state has
        // to come back exactly.
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    // Empty when the variable was not set before, in which case the destructor removes it again.
    std::optional<QByteArray> m_old;
};

TEST(HttpHeadRequest, SendsExactlyTheHeadRequestLines)
{
    ScriptedHttpServer server;
    HttpHeadClient http;
    http.Head(server.Url("/OldVersions/OldVersion1.0.htm"));

    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests().at(0).toStdString(),
              ExpectedRequest("/OldVersions/OldVersion1.0.htm", HostOf(server)).toStdString());
}

// --- answers that complete -------------------------------------------------

struct AnswerCase {
    const char *name;
    QByteArray header;
    // Bytes sent straight after the empty line, which must appear neither in the header nor in the
    // body the client keeps.
    QByteArray afterHeader;
    int status;
};

void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

class HttpHeadAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(HttpHeadAnswer, KeepsTheHeaderAsReceivedAndReturns)
{
    const AnswerCase &c = GetParam();
    ScriptedHttpServer server;
    // Header and extra bytes go out as one reply, so the client itself has to find where the
    // header ends.
    server.Answer("/page", Reply::Send(c.header + c.afterHeader));
    HttpHeadClient http;

    ASSERT_NO_THROW(http.Head(server.Url("/page")));
    EXPECT_EQ(http.Header().toStdString(), c.header.toStdString());
    EXPECT_TRUE(http.Body().isEmpty()) << "a HEAD answer has no body";
    EXPECT_EQ(http.StatusCode(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, HttpHeadAnswer,
    ::testing::Values(
        AnswerCase{"ok", ScriptedHttpServer::Response(200, "OK", {"Content-Type: text/html"}),
                   {}, 200},
        AnswerCase{"not_found", ScriptedHttpServer::Response(404, "Not Found"), {}, 404},
        AnswerCase{"server_error", ScriptedHttpServer::Response(500, "Internal Server Error"),
                   {}, 500},
        AnswerCase{"forbidden", ScriptedHttpServer::Response(403, "Forbidden"), {}, 403},
        AnswerCase{"bare_line_feeds", "HTTP/1.0 200 OK\nServer: tiny\n\n", {}, 200},
        AnswerCase{"http11_status_line", "HTTP/1.1 200 OK\r\nContent-Length: 14040\r\n\r\n",
                   {}, 200},
        AnswerCase{"body_sent_anyway",
                   ScriptedHttpServer::Response(200, "OK", {"Content-Length: 5"}), "hello", 200},
        AnswerCase{"header_just_under_64_KiB", HeaderOfSize(64 * 1024 - 100), {}, 200}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the header size limit -------------------------------------------------

// The limit counts every byte curl hands over: the status line, the header
// lines and the empty line, each with its CRLF.
constexpr qsizetype HeaderLimit = 64 * 1024;

// A complete response header of exactly `size` bytes that starts with `head`
// (status line and any lines of its own), filled with lines of about 1000
// bytes so that each line end counts.
QByteArray HeaderOfExactSize(qsizetype size, const QByteArray &head = "HTTP/1.0 200 OK\r\n")
{
    QByteArray header = head;
    for (int i = 0;; ++i) {
        const qsizetype room = size - header.size() - 2; // before the empty line
        if (room <= 0)
            break;
        // The last line takes all that is left once that is 1100 or less. Splitting off 1000 from
        // more than 1100 leaves over 100 bytes, so the next line has room for its name and CRLF
        // and its filler length cannot turn negative.
        const qsizetype lineSize = room <= 1100 ? room : 1000; // CRLF included
        const QByteArray name = "X-Filler-" + QByteArray::number(i) + ": ";
        header += name + QByteArray(lineSize - name.size() - 2, 'f') + "\r\n";
    }
    return header + "\r\n";
}

struct LimitCase {
    const char *name;
    qsizetype size;
    bool accepted;
};

void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

class HttpHeadHeaderLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(HttpHeadHeaderLimit, AcceptsUpToTheLimitAndRefusesOneByteMore)
{
    const LimitCase &c = GetParam();
    const QByteArray header = HeaderOfExactSize(c.size);
    // The two cases differ by a single byte, so a builder that is off by one would make them
    // meaningless.
    ASSERT_EQ(header.size(), c.size);
    ScriptedHttpServer server;
    server.Answer("/page", Reply::Send(header));
    HttpHeadClient http;

    if (c.accepted) {
        ASSERT_NO_THROW(http.Head(server.Url("/page")));
        EXPECT_EQ(http.Header().size(), c.size);
        EXPECT_EQ(http.StatusCode(), 200);
    } else {
        EXPECT_THROW(http.Head(server.Url("/page")), EHttpError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HttpHeadHeaderLimit,
    ::testing::Values(LimitCase{"exactly_64_KiB", HeaderLimit, true},
                      LimitCase{"one_byte_over_64_KiB", HeaderLimit + 1, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A redirection's header is dropped with it: each response has the whole limit.
TEST(HttpHeadHeaderLimitRedirected, EachResponseMayFillTheLimit)
{
    ScriptedHttpServer server;
    // Both headers are exactly at the limit, 131072 bytes together. A count carried over from the
    // redirection to its target would refuse the second one.
    server.Answer("/start", Reply::Send(HeaderOfExactSize(
                                HeaderLimit, "HTTP/1.0 302 Moved\r\nLocation: /target\r\n")));
    server.Answer("/target", Reply::Send(HeaderOfExactSize(HeaderLimit)));
    HttpHeadClient http;

    ASSERT_NO_THROW(http.Head(server.Url("/start")));
    // The size of one header, not of two: what was received for /start is gone.
    EXPECT_EQ(http.Header().size(), HeaderLimit);
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(server.Requests().size(), 2);
}

// --- redirections ----------------------------------------------------------

struct RedirectCase {
    const char *name;
    int status;
    // Spelled in different letter cases by the table, since header names are compared without
    // regard to case.
    QByteArray headerName;
    bool absoluteLocation;
    QByteArray target;
    int finalStatus;
};

void PrintTo(const RedirectCase &c, std::ostream *os)
{
    *os << c.name;
}

class HttpHeadRedirect : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(HttpHeadRedirect, FollowsWithTheSameHeadRequestAndKeepsTheLastHeader)
{
    const RedirectCase &c = GetParam();
    ScriptedHttpServer server;
    // The relative form has to be resolved against the address that sent the redirection; the
    // absolute one is taken as it stands.
    const QByteArray location =
        c.absoluteLocation ? server.Url("/target").toLatin1() : QByteArray("/target");
    server.Answer("/start", Reply::Send(ScriptedHttpServer::Redirect(c.status, location,
                                                                     c.headerName)));
    server.Answer("/target", Reply::Send(c.target));
    HttpHeadClient http;

    ASSERT_NO_THROW(http.Head(server.Url("/start")));
    EXPECT_EQ(http.Header().toStdString(), c.target.toStdString());
    EXPECT_EQ(http.StatusCode(), c.finalStatus);
    ASSERT_EQ(server.Requests().size(), 2);
    // The followed request is compared in full too, so it must still be a HEAD with the same
    // header lines, with only the path changed.
    EXPECT_EQ(server.Requests().at(1).toStdString(),
              ExpectedRequest("/target", HostOf(server)).toStdString());
}

const QByteArray Found = ScriptedHttpServer::Response(200, "OK");
const QByteArray Missing = ScriptedHttpServer::Response(404, "Not Found");

INSTANTIATE_TEST_SUITE_P(
    Statuses, HttpHeadRedirect,
    ::testing::Values(RedirectCase{"moved_to_missing", 301, "Location", false, Missing, 404},
                      RedirectCase{"moved_to_found", 301, "Location", false, Found, 200},
                      RedirectCase{"found_to_missing", 302, "Location", false, Missing, 404},
                      RedirectCase{"found_to_found", 302, "Location", false, Found, 200},
                      RedirectCase{"multiple_choices", 300, "Location", false, Found, 200},
                      RedirectCase{"see_other", 303, "Location", false, Found, 200},
                      RedirectCase{"temporary", 307, "Location", false, Found, 200},
                      RedirectCase{"permanent", 308, "Location", false, Missing, 404},
                      RedirectCase{"lower_case_name", 302, "location", false, Found, 200},
                      RedirectCase{"upper_case_name", 301, "LOCATION", false, Missing, 404},
                      RedirectCase{"absolute_address", 302, "Location", true, Found, 200}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HttpHeadRedirectLimit, FollowsAtMostFiveRedirectionsThenFails)
{
    ScriptedHttpServer server;
    // The path redirects to itself, so the chain has no end of its own and the client has to stop
    // it.
    server.Answer("/loop", Reply::Send(ScriptedHttpServer::Redirect(302, "/loop")));
    HttpHeadClient http;

    EXPECT_THROW(http.Head(server.Url("/loop")), EHttpError);
    // The first request is not a redirection, hence the 1. The redirection that goes over the
    // limit must fail without being sent.
    EXPECT_EQ(server.Requests().size(), 1 + HttpHeadClient::MaxRedirections);
}

TEST(HttpHeadRedirectLimit, NeverFollowsToAnotherScheme)
{
    ScriptedHttpServer server;
    // Our own port: were the redirection followed, the server would see it.
    const QByteArray ftp = "ftp://127.0.0.1:" + QByteArray::number(server.Port()) + "/x";
    server.Answer("/start", Reply::Send(ScriptedHttpServer::Redirect(301, ftp)));
    HttpHeadClient http;

    EXPECT_THROW(http.Head(server.Url("/start")), EHttpError);
    // The one request is for /start. The error alone would not do, since a followed redirection
    // could fail as well.
    EXPECT_EQ(server.Requests().size(), 1);
}

// --- failures --------------------------------------------------------------

struct FailureCase {
    const char *name;
    // Scripts the server and gives the address to ask.
    std::function<QString(ScriptedHttpServer &)> setUp;
    // Passed to Head() and to LatestEnd(), so the case is also held to the time it was given.
    std::chrono::milliseconds limit;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// Lets a case script its reply and name the address to ask in a single expression.
QString Serve(ScriptedHttpServer &server, const Reply &reply)
{
    server.Answer("/page", reply);
    return server.Url("/page");
}

class HttpHeadFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpHeadFailure, ThrowsWithinTheTimeLimit)
{
    const FailureCase &c = GetParam();
    ScriptedHttpServer server;
    // Runs before the clock starts, so scripting the server does not count towards the time limit.
    const QString url = c.setUp(server);
    HttpHeadClient http;

    QElapsedTimer clock;
    clock.start();
    // The error's kind is checked, not its text, because the cases fail for quite different
    // reasons.
    EXPECT_THROW(http.Head(url, c.limit), EHttpError);
    EXPECT_LT(clock.elapsed(), LatestEnd(c.limit).count());
}

constexpr auto Short = 1000ms;

INSTANTIATE_TEST_SUITE_P(
    Faults, HttpHeadFailure,
    ::testing::Values(
        FailureCase{"refused",
                    [](ScriptedHttpServer &) { return RefusingPort::Shared().Url("/page"); },
                    Short},
        // The .invalid domain never resolves, so nothing leaves the machine.
        FailureCase{"host_does_not_resolve",
                    [](ScriptedHttpServer &) {
                        return QStringLiteral("http://www.tarvik.invalid/page");
                    },
                    HttpHeadClient::DefaultTimeLimit},
        FailureCase{"closed_without_answer",
                    [](ScriptedHttpServer &s) { return Serve(s, Reply::Send({})); }, Short},
        FailureCase{"closed_mid_status_line",
                    [](ScriptedHttpServer &s) { return Serve(s, Reply::Send("HTTP/1.0 20")); },
                    Short},
        FailureCase{"closed_mid_header",
                    [](ScriptedHttpServer &s) {
                        // The status line is complete here and the connection ends inside a header
                        // name. A status already received must not make this a success.
                        return Serve(s, Reply::Send("HTTP/1.0 200 OK\r\nContent-Le"));
                    },
                    Short},
        FailureCase{"closed_before_empty_line",
                    [](ScriptedHttpServer &s) {
                        // Whole lines, but without the empty line that ends a header, so the
                        // client cannot know whether more was to come.
                        return Serve(s, Reply::Send("HTTP/1.0 200 OK\r\nServer: x\r\n"));
                    },
                    Short},
        FailureCase{"garbage",
                    [](ScriptedHttpServer &s) {
                        // Has line ends and even an empty line, so it would pass for a finished
                        // header if the status line were not checked.
                        return Serve(s, Reply::Send("SSH-2.0-OpenSSH_9.2\r\n\x01\x02\xff\r\n\r\n"));
                    },
                    Short},
        FailureCase{"header_over_64_KiB",
                    [](ScriptedHttpServer &s) {
                        // HeaderOfSize() gives at least the size asked for, so this is past the
                        // limit of 65536 by 100 bytes or more.
                        return Serve(s, Reply::Send(HeaderOfSize(64 * 1024 + 100)));
                    },
                    Short},
        FailureCase{"redirect_loop",
                    [](ScriptedHttpServer &s) {
                        return Serve(s, Reply::Send(ScriptedHttpServer::Redirect(301, "/page")));
                    },
                    Short},
        FailureCase{"redirect_to_file",
                    [](ScriptedHttpServer &s) {
                        return Serve(s, Reply::Send(ScriptedHttpServer::Redirect(
                                            302, "file:///etc/passwd")));
                    },
                    Short},
        FailureCase{"redirect_to_refused_port",
                    [](ScriptedHttpServer &s) {
                        // The first hop succeeds and the second is refused, so the failure must be
                        // reported for the chain and not hidden by the redirection's own header.
                        const QByteArray dead = RefusingPort::Shared().Url("/x").toLatin1();
                        return Serve(s, Reply::Send(ScriptedHttpServer::Redirect(302, dead)));
                    },
                    Short},
        FailureCase{"never_answers",
                    [](ScriptedHttpServer &s) { return Serve(s, Reply::Silent()); }, Short},
        FailureCase{"never_answers_default_limit",
                    [](ScriptedHttpServer &s) { return Serve(s, Reply::Silent()); },
                    HttpHeadClient::DefaultTimeLimit},
        FailureCase{"header_byte_by_byte_default_limit",
                    [](ScriptedHttpServer &s) {
                        // Something arrives every 150 ms, so a limit that started afresh with each
                        // byte would not end this. The time limit has to cover the request as a
                        // whole.
                        return Serve(s, Reply::Trickle(ScriptedHttpServer::Response(
                                                           200, "OK", {"Server: slow"}),
                                                       150ms));
                    },
                    HttpHeadClient::DefaultTimeLimit}),
    [](const auto &info) { return std::string(info.param.name); });

// --- settings ---------------------------------------------------------------

TEST(HttpHeadSettings, ConnectsDirectlyWhateverTheEnvironmentSays)
{
    ScriptedHttpServer server;
    const QByteArray deadProxy = RefusingPort::Shared().Url().toLatin1();
    HttpHeadClient http;

    // A proxy does apply to loopback addresses, so the environment's would be
    // noticed.
    http.SetProxy(QString::fromLatin1(deadProxy));
    EXPECT_THROW(http.Head(server.Url("/page"), Ample), EHttpError);

    // Both spellings and the general variable are set, so whichever one might be consulted leads
    // to the port that refuses.
    const ScopedEnvironment lower("http_proxy", deadProxy);
    const ScopedEnvironment upper("HTTP_PROXY", deadProxy);
    const ScopedEnvironment all("ALL_PROXY", deadProxy);
    // Takes back the proxy set above. An empty proxy has to mean a direct connection, not a return
    // to the environment's settings.
    http.SetProxy(QString());
    EXPECT_NO_THROW(http.Head(server.Url("/page"), Ample));
    // One request although Head() ran twice: the attempt through the dead proxy never got to the
    // server.
    ASSERT_EQ(server.Requests().size(), 1);
    // A direct request names the path alone, where one meant for a proxy would carry the full
    // address.
    EXPECT_TRUE(server.Requests().at(0).startsWith("HEAD /page HTTP/1.0\r\n"));
}

TEST(HttpHeadSettings, PortReplacesTheSchemesPort)
{
    ScriptedHttpServer server;
    HttpHeadClient http;
    // The address below names no port, so without this the client would try port 80 and miss the
    // server.
    http.SetPort(server.Port());

    EXPECT_NO_THROW(http.Head(QStringLiteral("http://127.0.0.1/page"), Ample));
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST(HttpHeadSettings, TimeOutShortensTheTimeLimit)
{
    ScriptedHttpServer server;
    server.Answer("/page", Reply::Silent());
    HttpHeadClient http;
    // Given in seconds, against the milliseconds of Head(). The call below passes no limit of its
    // own, so this value is what must cut the default short.
    http.SetTimeOut(1);

    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(http.Head(server.Url("/page")), EHttpError);
    EXPECT_LT(clock.elapsed(), LatestEnd(1000ms).count());
}

TEST(HttpHeadEvents, DispatchesEventsWhileWaitingAndRefusesANestedRequest)
{
    ScriptedHttpServer server;
    server.Answer("/page", Reply::Silent());
    HttpHeadClient http;
    bool timerRan = false;
    bool nestedRefused = false;
    // Fires 50 ms into a request that waits up to 1000 ms, so it can run in time only if Head()
    // dispatches events while it waits.
    QTimer::singleShot(50ms, &http, [&] {
        timerRan = true;
        try {
            // The error is caught inside the handler, because an exception must not travel out
            // through Qt's event loop.
            http.Head(server.Url("/other"), 200ms);
        } catch (const EHttpError &) {
            nestedRefused = true;
        }
    });

    // The outer request must still end by its own limit after the nested call has been turned
    // down.
    EXPECT_THROW(http.Head(server.Url("/page"), 1000ms), EHttpError);
    EXPECT_TRUE(timerRan) << "events were not dispatched during the request";
    EXPECT_TRUE(nestedRefused);
    // The flag alone cannot tell a refusal from a nested request that was sent and then failed.
    // The count can: it would be 2.
    EXPECT_EQ(server.Requests().size(), 1) << "the nested request reached the server";
}

} // namespace
