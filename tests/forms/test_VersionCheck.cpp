#include "forms/VersionCheck.h"
#include "platform/HttpHeadClient.h"
#include "support/CompanionLayout.h"
#include "support/RefusingPort.h"
#include "support/ScriptedHttpServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using tarvik::CheckNewerVersion;
using tarvik::HttpHeadClient;
using tarvik::VersionCheck;
using tarvik::VersionCheckProgram;
using tarvik::test::RefusingPort;
using tarvik::test::ScriptedHttpServer;
using Reply = ScriptedHttpServer::Reply;

// Slack over the client's time limit for a loaded machine (sanitizers, tests
// side by side) to schedule us.
constexpr auto Slack = 4000ms;
const QByteArray Path = "/OldVersions/OldVersion1.0.htm";

// Notes every message box that shows up and closes it, as a user pressing OK
// would.
class MessageBoxWatcher {
public:
    struct Seen {
        QString objectName;
        QString text;
        QString title;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        bool modal;
    };

    MessageBoxWatcher()
    {
        m_timer.setInterval(10ms);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Scan(); });
        m_timer.start();
    }

    QList<Seen> seen;

private:
    void Scan()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            QList<QMessageBox::StandardButton> buttons;
            for (QAbstractButton *button : box->buttons())
                buttons.append(box->standardButton(button));
            seen.append({box->objectName(), box->text(), box->windowTitle(), box->icon(),
                         buttons, box->isModal()});
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->close();
        }
    }

    QTimer m_timer;
};

// --- answers ---------------------------------------------------------------

struct AnswerCase {
    const char *name;
    QByteArray answer;          // for the version page
    QByteArray redirectTarget;  // if not empty, the answer redirects here
    QByteArray targetAnswer;
    bool announces;
};

void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray Status(int code, const QByteArray &reason, const QList<QByteArray> &lines = {})
{
    return ScriptedHttpServer::Response(code, reason, lines);
}

class CheckNewerVersionAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CheckNewerVersionAnswer, AnnouncesANewerVersionOnlyWhenThePageExists)
{
    const AnswerCase &c = GetParam();
    ScriptedHttpServer server;
    server.Answer(Path, Reply::Send(c.answer));
    if (!c.redirectTarget.isEmpty())
        server.Answer(c.redirectTarget, Reply::Send(c.targetAnswer));
    MessageBoxWatcher watcher;

    CheckNewerVersion(server.Url());

    ASSERT_GE(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests().at(0).startsWith("HEAD " + Path + " HTTP/1.0\r\n"));
    EXPECT_EQ(watcher.seen.size(), c.announces ? 1 : 0)
        << (c.announces ? "the newer-version message did not show" : "a message showed");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CheckNewerVersionAnswer,
    ::testing::Values(
        AnswerCase{"not_found", Status(404, "Not Found"), {}, {}, false},
        AnswerCase{"ok", Status(200, "OK"), {}, {}, true},
        AnswerCase{"no_content", Status(204, "No Content"), {}, {}, true},
        AnswerCase{"server_error", Status(500, "Internal Server Error"), {}, {}, false},
        AnswerCase{"forbidden", Status(403, "Forbidden"), {}, {}, false},
        AnswerCase{"ok_with_404_in_a_header_line",
                   Status(200, "OK", {"Content-Length: 14040"}), {}, {}, true},
        AnswerCase{"not_found_without_404_elsewhere",
                   Status(404, "Gone Fishing", {"Content-Length: 0"}), {}, {}, false},
        AnswerCase{"moved_to_missing", ScriptedHttpServer::Redirect(301, "/gone"), "/gone",
                   Status(404, "Not Found"), false},
        AnswerCase{"found_to_missing", ScriptedHttpServer::Redirect(302, "/gone"), "/gone",
                   Status(404, "Not Found"), false},
        AnswerCase{"moved_to_page", ScriptedHttpServer::Redirect(301, "/new"), "/new",
                   Status(200, "OK"), true},
        AnswerCase{"found_to_page", ScriptedHttpServer::Redirect(302, "/new"), "/new",
                   Status(200, "OK"), true},
        AnswerCase{"redirect_without_location", Status(302, "Found"), {}, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CheckNewerVersionMessage, IsAPlainModalBoxWithOneOkButton)
{
    ScriptedHttpServer server;
    server.Answer(Path, Reply::Send(Status(200, "OK")));
    MessageBoxWatcher watcher;

    CheckNewerVersion(server.Url());

    ASSERT_EQ(watcher.seen.size(), 1);
    const MessageBoxWatcher::Seen &box = watcher.seen.at(0);
    EXPECT_EQ(box.objectName.toStdString(), "NewerVersionMessage");
    EXPECT_EQ(box.text.toStdString(), "A newer version is available! Check our site for details. ");
    EXPECT_EQ(box.title.toStdString(), "Tarvik");
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_TRUE(box.modal);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox *>(widget) && widget->isVisible())
            << "the check returned with its message still open";
}

// --- the helper program -------------------------------------------------

// A stand-in for the helper: a shell script that does what BODY says.
QString FakeHelper(const QTemporaryDir &dir, const QByteArray &body)
{
    const QString path = dir.filePath(QStringLiteral("fake-version-check"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

TEST(VersionCheckHelper, IsFoundBesideTheProgram)
{
    const QString program = VersionCheckProgram();
    ASSERT_FALSE(program.isEmpty()) << "the build puts tarvik-version-check beside every test program";
    EXPECT_EQ(QFileInfo(program).fileName(), "tarvik-version-check");
    EXPECT_EQ(QFileInfo(program).absolutePath(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
}

TEST(VersionCheckHelper, IsFoundBesideTheProgramElseInItsLibexecFolder)
{
    tarvik::test::ExpectFoundBesideElseInstalled(&tarvik::VersionCheckProgramFor,
                                                 QStringLiteral("tarvik-version-check"),
                                                 QStringLiteral("../libexec/tarvik"), true);
}

TEST(VersionCheckHelper, AsksForTheOldVersionPageAndAnswersWithTheStatusCode)
{
    QProcess helper;
    const auto run = [&helper](const QStringList &arguments) {
        helper.start(VersionCheckProgram(), arguments);
        return QTest::qWaitFor([&helper] { return helper.state() == QProcess::NotRunning; }, 10000);
    };
    ScriptedHttpServer server;
    server.Answer(Path, Reply::Send(Status(404, "Not Found")));
    ASSERT_TRUE(run({server.Url() + QString::fromLatin1(Path)}));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(helper.readAllStandardOutput(), "404\n");
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests().at(0).startsWith("HEAD " + Path + " HTTP/1.0\r\n"));

    ASSERT_TRUE(run({RefusingPort::Shared().Url()}));
    EXPECT_EQ(helper.exitCode(), 1) << "no answer";
    EXPECT_EQ(helper.readAllStandardOutput(), "");

    ASSERT_TRUE(run({}));
    EXPECT_EQ(helper.exitCode(), 2) << "no address";
}

// Only a helper that ends well and says a 2xx status announces a newer
// version; whatever else it does is no answer, and the check ends in time.
struct HelperCase {
    const char *name;
    QByteArray body;
    bool announces;
};

void PrintTo(const HelperCase &c, std::ostream *os)
{
    *os << c.name;
}

class VersionCheckHelperBehaviour : public ::testing::TestWithParam<HelperCase> {};

TEST_P(VersionCheckHelperBehaviour, OnlyAGoodAnswerAnnounces)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString helper = FakeHelper(dir, GetParam().body);
    MessageBoxWatcher watcher;
    QElapsedTimer clock;
    clock.start();
    {
        VersionCheck check(QStringLiteral("http://127.0.0.1:9"), helper);
        check.Finish();
    }
    EXPECT_LT(clock.elapsed(), (HttpHeadClient::DefaultTimeLimit + Slack).count());
    EXPECT_EQ(watcher.seen.size(), GetParam().announces ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, VersionCheckHelperBehaviour,
    ::testing::Values(HelperCase{"says_200", "echo 200", true},
                      HelperCase{"says_204_without_a_line_end", "printf 204", true},
                      HelperCase{"says_404", "echo 404", false},
                      HelperCase{"says_200_but_fails", "echo 200; exit 1", false},
                      HelperCase{"says_200_and_dies", "echo 200; kill -9 $$", false},
                      HelperCase{"says_something_else", "echo 200 OK please update", false},
                      HelperCase{"says_a_number_too_large", "echo 2000", false},
                      HelperCase{"says_nothing", "exit 0", false},
                      // Outlives the limit: stopped, and the check ends without it.
                      HelperCase{"hangs", "sleep 60; echo 200", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VersionCheckHelper, MissingHelperIsSilent)
{
    MessageBoxWatcher watcher;
    QElapsedTimer clock;
    clock.start();
    {
        VersionCheck check(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("/nonexistent/tarvik-version-check"));
        check.Finish();
    }
    VersionCheck(QStringLiteral("http://127.0.0.1:9"), QString()).Finish();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(watcher.seen.isEmpty());
}

// --- failures --------------------------------------------------------------

struct FailureCase {
    const char *name;
    // Scripts the server and gives the home page address to check against.
    std::function<QString(ScriptedHttpServer &)> setUp;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

QString Serve(ScriptedHttpServer &server, const Reply &reply)
{
    server.Answer(Path, reply);
    return server.Url();
}

class CheckNewerVersionFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CheckNewerVersionFailure, IsSilentAndEndsWithinTheBound)
{
    const FailureCase &c = GetParam();
    ScriptedHttpServer server;
    const QString home = c.setUp(server);
    MessageBoxWatcher watcher;

    QElapsedTimer clock;
    clock.start();
    EXPECT_NO_THROW(CheckNewerVersion(home));
    EXPECT_LT(clock.elapsed(), (HttpHeadClient::DefaultTimeLimit + Slack).count());
    EXPECT_TRUE(watcher.seen.isEmpty()) << "a failed check showed a message";
}

QByteArray OversizedHeader()
{
    QList<QByteArray> lines;
    for (int i = 0; i < 1200; ++i)
        lines.append("X-Filler-" + QByteArray::number(i) + ": " + QByteArray(60, 'f'));
    return Status(200, "OK", lines);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckNewerVersionFailure,
    ::testing::Values(
        FailureCase{"refused",
                    [](ScriptedHttpServer &) { return RefusingPort::Shared().Url(); }},
        // The .invalid domain never resolves, so nothing leaves the machine.
        FailureCase{"host_does_not_resolve",
                    [](ScriptedHttpServer &) { return QStringLiteral("http://www.tarvik.invalid"); }},
        FailureCase{"never_answers",
                    [](ScriptedHttpServer &s) { return Serve(s, Reply::Silent()); }},
        FailureCase{"header_byte_by_byte",
                    [](ScriptedHttpServer &s) {
                        return Serve(s, Reply::Trickle(Status(200, "OK", {"Server: slow"}), 150ms));
                    }},
        FailureCase{"closed_mid_header",
                    [](ScriptedHttpServer &s) {
                        return Serve(s, Reply::Send("HTTP/1.0 200 OK\r\nContent-Le"));
                    }},
        FailureCase{"garbage",
                    [](ScriptedHttpServer &s) {
                        return Serve(s, Reply::Send("<html>no status line here</html>\r\n\r\n"));
                    }},
        FailureCase{"header_over_64_KiB",
                    [](ScriptedHttpServer &s) { return Serve(s, Reply::Send(OversizedHeader())); }},
        FailureCase{"redirect_loop",
                    [](ScriptedHttpServer &s) {
                        s.Answer("/again", Reply::Send(ScriptedHttpServer::Redirect(302, "/again")));
                        return Serve(s, Reply::Send(ScriptedHttpServer::Redirect(301, "/again")));
                    }},
        FailureCase{"redirect_to_ftp",
                    [](ScriptedHttpServer &s) {
                        const QByteArray ftp =
                            "ftp://127.0.0.1:" + QByteArray::number(s.Port()) + "/x";
                        return Serve(s, Reply::Send(ScriptedHttpServer::Redirect(302, ftp)));
                    }},
        FailureCase{"redirect_to_file",
                    [](ScriptedHttpServer &s) {
                        return Serve(s, Reply::Send(ScriptedHttpServer::Redirect(
                                            301, "file:///etc/passwd")));
                    }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
