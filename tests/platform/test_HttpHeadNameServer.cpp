// The time limit of a request holds through name resolution, whatever the
// name server does. Each case runs tarvik_head_probe in a mount namespace of
// its own, where /etc/resolv.conf names a server of ours on loopback and
// nothing else (hosts file, other name services) knows the name.

#include "platform/HttpHeadClient.h"
#include "support/LoopbackNameServer.h"
#include "support/ScriptedHttpServer.h"
#include "support/ToolRun.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using tarvik::HttpHeadClient;
using tarvik::test::LoopbackNameServer;
using tarvik::test::ScriptedHttpServer;
using Manner = LoopbackNameServer::Manner;

// Under .example and in no hosts file: only our name server knows it.
constexpr char Host[] = "tarvik-version.example";
const QByteArray Path = "/OldVersions/OldVersion1.0.htm";

// Left alone, the system's resolver waits 2 x 10 s for a server that never
// answers: far beyond the client's limit, however loaded the machine.
constexpr char ResolverOptions[] = "options timeout:10 attempts:2\n";
// Slack over the client's time limit for a loaded machine under the sanitizers.
constexpr auto Bound = HttpHeadClient::DefaultTimeLimit + 3000ms;
// From the probe's report to its end, beyond its lingering: the resolver
// left waiting must not hold the process back.
constexpr auto ExitSlack = 8000ms;
// A probe still running then is killed and the case fails.
constexpr auto ProbeLimit = 90s;

// Puts our files over the system's, then runs the probe; 97: a mount failed.
constexpr char NamespaceScript[] =
    R"(mount --bind "$1" /etc/resolv.conf && mount --bind "$2" /etc/nsswitch.conf )"
    R"(&& mount --bind "$3" /etc/hosts || exit 97; shift 3; exec "$@")";
constexpr int MountFailed = 97;

struct ProbeRun {
    QString failure; // why the probe did not run to its end; empty if it did
    int exitCode = -1;
    QMap<QByteArray, QByteArray> report;
    QByteArray output;
    QByteArray errors;
    // From the report on standard output to the process's end.
    std::chrono::milliseconds reportToExit{0};

    qint64 Elapsed() const { return report.value("elapsed_ms", "-1").toLongLong(); }
    QByteArray Outcome() const { return report.value("outcome"); }
};

class HttpHeadNameServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList arguments{QStringLiteral("-m"), QStringLiteral("true")};
        const tarvik::test::ToolRun run = tarvik::test::RunTool(QStringLiteral("unshare"), arguments, 60s);
        if (!run.Succeeded())
            GTEST_SKIP() << "needs a private mount namespace (root and unshare -m): "
                         << run.Describe(QStringLiteral("unshare"), arguments).toStdString();
        ASSERT_TRUE(m_files.isValid());
    }

    // Runs the probe for url with dns as the only name server it knows, serving
    // this process's events meanwhile (dns and the HTTP server live here).
    ProbeRun RunProbe(const LoopbackNameServer &dns, const QString &url,
                      std::chrono::milliseconds linger)
    {
        const QString resolvConf = WriteFile(
            "resolv.conf", "nameserver " + dns.Address().toString().toLatin1() + '\n' + ResolverOptions);
        const QString nsswitchConf = WriteFile("nsswitch.conf", FilesThenDns());
        const QString hosts = WriteFile("hosts", "127.0.0.1 localhost\n::1 localhost\n");

        QProcess process;
        ProbeRun run;
        QEventLoop loop;
        QElapsedTimer sinceReport;
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
            run.output += process.readAllStandardOutput();
            if (!sinceReport.isValid() && run.output.contains("outcome="))
                sinceReport.start();
        });
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                run.failure = QStringLiteral("cannot start: ") + process.errorString();
                loop.quit();
            }
        });
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);

        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QString::fromLatin1(NamespaceScript), QStringLiteral("sh"), resolvConf,
                       nsswitchConf, hosts, QStringLiteral(HEAD_PROBE_PATH), url,
                       QString::number(linger.count())});
        limit.start(ProbeLimit);
        loop.exec();

        if (run.failure.isEmpty() && process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            run.failure = QStringLiteral("still running after %1 s").arg(ProbeLimit.count());
        } else if (run.failure.isEmpty() && process.exitStatus() != QProcess::NormalExit) {
            run.failure = QStringLiteral("crashed");
        }
        if (sinceReport.isValid())
            run.reportToExit = std::chrono::milliseconds(sinceReport.elapsed());
        run.output += process.readAllStandardOutput();
        run.errors = process.readAllStandardError();
        run.exitCode = process.exitCode();
        for (const QByteArray &line : run.output.split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                run.report.insert(line.left(equals), line.mid(equals + 1));
            else if (!line.isEmpty())
                run.report.insert(line, {});
        }
        return run;
    }

private:
    QString WriteFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    // The system's name service switch with host names looked up in the
    // hosts file, then by DNS, and nowhere else (no cache daemon, no mDNS).
    static QByteArray FilesThenDns()
    {
        QByteArray result;
        QFile system(QStringLiteral("/etc/nsswitch.conf"));
        if (system.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : system.readAll().split('\n')) {
                if (!line.trimmed().startsWith("hosts:"))
                    result += line + '\n';
            }
        }
        return result + "hosts: files dns\n";
    }

    QTemporaryDir m_files;
};

std::string Describe(const ProbeRun &run)
{
    return ("output:\n" + run.output + "errors:\n" + run.errors).toStdString();
}

QString VersionPageUrl(const ScriptedHttpServer &server)
{
    return QStringLiteral("http://%1:%2").arg(QLatin1String(Host)).arg(server.Port())
           + QString::fromLatin1(Path);
}

// Without an answering name server the other cases would prove nothing.
TEST_F(HttpHeadNameServer, AsksOurNameServerAndReachesTheAddressItGives)
{
    LoopbackNameServer dns(Manner::Answer);
    if (!dns.IsListening())
        GTEST_SKIP() << "no name server on loopback: " << dns.Error().toStdString();
    ScriptedHttpServer http;
    http.Answer(Path, ScriptedHttpServer::Reply::Send(ScriptedHttpServer::Response(404, "Not Found")));

    const ProbeRun run = RunProbe(dns, VersionPageUrl(http), 0ms);

    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString() << '\n' << Describe(run);
    if (run.exitCode == MountFailed)
        GTEST_SKIP() << "cannot bind-mount over /etc here: " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_TRUE(dns.QueriedNames().contains(Host));
    EXPECT_EQ(run.Outcome().toStdString(), "ok") << Describe(run);
    EXPECT_EQ(run.report.value("status").toStdString(), "404");
    EXPECT_GE(run.Elapsed(), 0) << Describe(run);
    EXPECT_LT(run.Elapsed(), Bound.count());
    ASSERT_EQ(http.Requests().size(), 1);
    // The name, not the address, stays in the request.
    const QByteArray start = "HEAD " + Path + " HTTP/1.0\r\nHost: " + QByteArray(Host) + ':'
                             + QByteArray::number(http.Port()) + "\r\n";
    EXPECT_TRUE(http.Requests().at(0).startsWith(start)) << http.Requests().at(0).toStdString();
}

struct NameServerFault {
    const char *name;
    Manner manner;
    std::chrono::milliseconds delay;
    // How long the probe goes on after its request: long enough, for a late
    // answer, to see it arrive in a program that is still running.
    std::chrono::milliseconds linger;
    bool answersWhileProbeRuns;
};

void PrintTo(const NameServerFault &c, std::ostream *os)
{
    *os << c.name;
}

class HttpHeadNameServerFault : public HttpHeadNameServer,
                                public ::testing::WithParamInterface<NameServerFault> {};

TEST_P(HttpHeadNameServerFault, FailsWithinTheTimeLimitAndLeavesNothingBehind)
{
    const NameServerFault &c = GetParam();
    LoopbackNameServer dns(c.manner, c.delay);
    if (!dns.IsListening())
        GTEST_SKIP() << "no name server on loopback: " << dns.Error().toStdString();
    ScriptedHttpServer http;
    http.Answer(Path, ScriptedHttpServer::Reply::Send(ScriptedHttpServer::Response(200, "OK")));

    const ProbeRun run = RunProbe(dns, VersionPageUrl(http), c.linger);
    const int repliesBeforeExit = dns.RepliesSent();

    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString() << '\n' << Describe(run);
    if (run.exitCode == MountFailed)
        GTEST_SKIP() << "cannot bind-mount over /etc here: " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_TRUE(dns.QueriedNames().contains(Host)) << "the name never reached our server";
    EXPECT_TRUE(run.Outcome().startsWith("error ")) << Describe(run);
    EXPECT_GE(run.Elapsed(), 0) << Describe(run);
    EXPECT_LT(run.Elapsed(), Bound.count()) << "Head() outlived its time limit";
    EXPECT_LT(run.reportToExit, c.linger + ExitSlack) << "the process waited to end";
    EXPECT_TRUE(http.Requests().isEmpty()) << "a request abandoned by Head() went out later";
    if (c.answersWhileProbeRuns) {
        EXPECT_GT(repliesBeforeExit, 0) << "the late answer came only after the probe had ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Resolver, HttpHeadNameServerFault,
    ::testing::Values(
        NameServerFault{"never_answers", Manner::Silent, 0ms, 0ms, false},
        NameServerFault{"answers_after_the_time_limit", Manner::Answer, 9000ms, 8000ms, true},
        NameServerFault{"answers_garbage", Manner::Garbage, 0ms, 0ms, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
