// The real program on a real X server, worked with the mouse and the keyboard
// and judged by what the screen shows.
#include "DesktopDriver.h"
#include "MainWindowView.h"
#include "history/History.h"

#include "support/ManualOptions.h"
#include "support/RefusingPort.h"
#include "support/ScriptedHttpServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace tarvik::e2e {
namespace {

using test::RefusingPort;
using test::ScriptedHttpServer;

constexpr char OldVersionPage[] = "/OldVersions/OldVersion1.0.htm";

std::string Describe(const QList<XWindow> &windows)
{
    QStringList parts;
    for (const XWindow &window : windows)
        parts << QStringLiteral("\"%1\" %2x%3")
                     .arg(window.title)
                     .arg(window.geometry.width())
                     .arg(window.geometry.height());
    return parts.join(QStringLiteral(", ")).toStdString();
}

// The share of a card's place that differs clearly from the bare picture: a
// card's indices and pips, where an empty bed shows only the bed.
double CardInk(const QImage &clientShot, const QRect &card)
{
    return 1.0 - ShareLike(clientShot, MainWindowView::Background(), card, 60);
}

class Desktop : public ::testing::Test {
protected:
    // A web server for the program to ask; without a script it answers 404.
    ScriptedHttpServer &StartServer()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        return *m_server;
    }

    // The program, its web addresses under the server's site; with no server,
    // under a port that refuses.
    Program &StartProgram(const QStringList &arguments = {}, EnvironmentChanges changes = {})
    {
        const QString site = m_server ? m_server->Url() : RefusingPort::Shared().Url();
        changes.prepend({QStringLiteral("TARVIK_E2E_SITE"), site});
        m_program = std::make_unique<Program>(QStringLiteral(TARVIK_E2E_PROGRAM), arguments, changes);
        return *m_program;
    }

    // The main window with the first hand dealt and nothing else on the screen.
    MainWindowView StartPlainly()
    {
        StartServer();
        return MainWindowView::WaitFor(StartProgram());
    }

    // Waits until the group label shows colour; a failure names the answer.
    void ExpectVerdict(const MainWindowView &view, QColor colour, const char *answer)
    {
        EXPECT_TRUE(WaitUntil([&] { return GroupLabelShows(view.Shot(), colour); }, 20s))
            << answer << ": the group label does not turn " << colour.name().toStdString();
    }

    void TearDown() override
    {
        m_program.reset();
        EXPECT_EQ(ChildProcesses(), QStringList()) << "processes left behind";
    }

    // The program goes first: it is killed if a case left it running.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<Program> m_program;
};

// How start-up goes with each answer of the version check.
struct StartUpCase {
    const char *name;
    std::optional<int> status; // none: nothing listens, the connection is refused
    bool announcesNewerVersion;
};

class StartUp : public Desktop, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUp, ShowsTheMainWindowWithTheFirstHandAfterAnyMessage)
{
    const StartUpCase &c = GetParam();
    if (c.status) {
        ScriptedHttpServer &server = StartServer();
        if (*c.status != 404)
            server.Answer(OldVersionPage, ScriptedHttpServer::Reply::Send(
                                              ScriptedHttpServer::Response(*c.status, "Status")));
    }
    Program &program = StartProgram();

    // Whatever shows first, and everything that shows before the main window.
    QList<XWindow> first;
    ASSERT_TRUE(WaitUntil([&first] { return !(first = VisibleWindows(ProgramClass)).isEmpty(); }))
        << program.Diagnostics().toStdString();

    if (c.announcesNewerVersion) {
        // The message comes first and alone: the main window waits for OK.
        ASSERT_EQ(first.size(), 1) << Describe(first);
        EXPECT_EQ(first.front().title, QStringLiteral("Tarvik"));
        EXPECT_FALSE(MainWindowView::Find().has_value());
        const QList<XWindow> stillAlone = VisibleWindows(ProgramClass);
        ASSERT_EQ(stillAlone.size(), 1) << Describe(stillAlone);
        PressKeys(first.front(), {QStringLiteral("Return")});
    }

    const MainWindowView view = MainWindowView::WaitFor(program);
    const QList<XWindow> windows = VisibleWindows(ProgramClass);
    ASSERT_EQ(windows.size(), 1) << "no message may stay or come: " << Describe(windows);
    if (!c.announcesNewerVersion) {
        EXPECT_EQ(first.front().id, view.Window().id) << "the first window was not the main window";
    }

    EXPECT_EQ(view.Window().title, QStringLiteral("Tarvik"));
    EXPECT_EQ(view.Client().size(), QSize(700, 435));
    const QImage shot = view.Shot();
    // The whole picture fills the client area, down to its last row.
    EXPECT_GT(ShareLike(shot, MainWindowView::Background(), QRect(0, 434, 700, 1)), 0.95);
    EXPECT_GT(CardInk(shot, place::FirstCard), 0.03) << "no card on the first bed";
    EXPECT_GT(CardInk(shot, place::SecondCard), 0.03) << "no card on the second bed";

    if (m_server) {
        ASSERT_EQ(m_server->Requests().size(), 1);
        EXPECT_TRUE(m_server->Requests().front().startsWith(QByteArray("HEAD ") + OldVersionPage + " HTTP/1.0\r\n"));
    }
    EXPECT_TRUE(program.Running());
}

INSTANTIATE_TEST_SUITE_P(VersionCheck, StartUp,
                         ::testing::Values(StartUpCase{"PageGone", 404, false},
                                           StartUpCase{"PageThere", 200, true},
                                           StartUpCase{"NoServer", std::nullopt, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Desktop, AnswersWithTheButtonsAndTheKeypadShowTheVerdict)
{
    const MainWindowView view = StartPlainly();
    const QImage atStart = view.Shot();
    EXPECT_GT(ShareNear(atStart, place::TutorLabel, Qt::white), 0.5) << "the tutorial label is not showing";

    // "Pairs Only" is on from the start; with the aces forced every hand is a
    // pair of aces, of group 1.
    view.ChooseForcedCard(ForcedCard::None, ForcedCard::Ace);

    view.ClickAt(place::AnswerButton(1));
    ExpectVerdict(view, RightColour, "button 1");
    const QImage afterFirst = view.Shot();
    EXPECT_GT(ShareLike(afterFirst, MainWindowView::Background(), place::TutorLabel), 0.95)
        << "the tutorial label's place does not show the picture after the first answer";

    view.ClickAt(place::AnswerButton(2));
    ExpectVerdict(view, WrongColour, "button 2");
    // A row of the hand and its group: some hundred pixels of lettering.
    EXPECT_LT(ShareLike(view.Shot(), afterFirst, place::ErrorTable, 2), 0.997)
        << "the wrong answer did not reach the error table";

    // The keypad's digits need Num Lock, which a new X server has off.
    view.PressKeys({QStringLiteral("Num_Lock"), QStringLiteral("KP_1")});
    ExpectVerdict(view, RightColour, "keypad 1");
    view.PressKeys({QStringLiteral("KP_3")});
    ExpectVerdict(view, WrongColour, "keypad 3");
}

TEST_F(Desktop, ShrinkAndExpandButtonsResizeTheClientArea)
{
    const MainWindowView full = StartPlainly();

    full.ClickAt(place::ShrinkBtn);
    QSize seen;
    const std::optional<MainWindowView> compact = MainWindowView::WaitForClientSize({300, 255}, &seen);
    ASSERT_TRUE(compact) << "compact client area: " << seen.width() << "x" << seen.height();

    compact->ClickAt(place::ExpandBtn);
    EXPECT_TRUE(MainWindowView::WaitForClientSize({692, 433}, &seen))
        << "client area after the return: " << seen.width() << "x" << seen.height();
}

TEST_F(Desktop, HelpOpensTheOddsTableAndFileExitEndsTheProgram)
{
    const MainWindowView view = StartPlainly();

    // Help: "Home Page", "Odds Table", "About".
    view.PressKeys({QStringLiteral("alt+h"), QStringLiteral("Down"), QStringLiteral("Return")});
    const auto oddsTable = [] {
        for (const XWindow &window : VisibleWindows(ProgramClass))
            if (window.title == QStringLiteral("Preflop Odds Table"))
                return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(oddsTable)) << "windows: " << Describe(VisibleWindows(ProgramClass));

    view.PressKeys({QStringLiteral("alt+f"), QStringLiteral("x")});
    ASSERT_TRUE(m_program->WaitForExit()) << "the program is still running";
    EXPECT_EQ(m_program->ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program->ExitCode(), 0) << m_program->Diagnostics().toStdString();
}

// Answers survive the program: a second run's statistics window shows the
// first run's answers, read from the history file.
TEST_F(Desktop, AnswersAreKeptAndTheNextRunsStatisticsShowThem)
{
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    const QString file = user.filePath(QStringLiteral("history.sqlite3"));
    const EnvironmentChanges inUserFolder = {{QStringLiteral("TARVIK_HISTORY"), file}};
    StartServer();
    {
        const MainWindowView view = MainWindowView::WaitFor(StartProgram({}, inUserFolder));
        view.ChooseForcedCard(ForcedCard::None, ForcedCard::Ace);
        view.ClickAt(place::AnswerButton(1));
        ExpectVerdict(view, RightColour, "button 1");
        view.ClickAt(place::AnswerButton(2));
        ExpectVerdict(view, WrongColour, "button 2");
        view.PressKeys({QStringLiteral("alt+f"), QStringLiteral("x")});
        ASSERT_TRUE(m_program->WaitForExit()) << "the program is still running";
        ASSERT_EQ(m_program->ExitCode(), 0) << m_program->Diagnostics().toStdString();
    }

    History history;
    ASSERT_EQ(history.Open(file.toStdString(), 0), HistoryState::Ok)
        << history.Status().systemReason;
    ASSERT_EQ(history.CountAnswers(), 2) << "one row per scored answer";
    const auto kinds = history.ByKind();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].kind, "AA");
    EXPECT_EQ(kinds[0].right, 1);
    history.Close();

    const MainWindowView again = MainWindowView::WaitFor(StartProgram({}, inUserFolder));
    again.PressKeys({QStringLiteral("ctrl+t")});
    std::optional<XWindow> statistics;
    ASSERT_TRUE(WaitUntil([&] {
        for (const XWindow &window : VisibleWindows(ProgramClass))
            if (window.title == QStringLiteral("Tarvik Statistics"))
                statistics = window;
        return statistics.has_value();
    })) << "windows: " << Describe(VisibleWindows(ProgramClass));
    // The hands grid: aces, half right, in the middle of the scale; every
    // other kind in the grey of never answered.
    const QColor halfRight(0x7C, 0x7B, 0x78);
    const QColor neverAnswered(0xD9, 0xD9, 0xD9);
    auto count = [](const QImage &shot, QColor colour) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y) == colour ? 1 : 0;
        return n;
    };
    QImage shot;
    EXPECT_TRUE(WaitUntil([&] {
        shot = GrabScreen(statistics->geometry);
        return count(shot, halfRight) > 600 && count(shot, neverAnswered) > 168 * 600;
    })) << "aces' cell " << count(shot, halfRight) << " px, unanswered " << count(shot, neverAnswered) << " px";
}

// --- under a window manager ---------------------------------------------------

std::string Describe(QPoint point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y()).toStdString();
}

std::string Describe(const QRect &rect)
{
    return Describe(rect.topLeft()) + QStringLiteral(" %1x%2").arg(rect.width()).arg(rect.height()).toStdString();
}

// The program's visible window that which picks, if any.
std::optional<XWindow> ProgramWindow(const std::function<bool(const XWindow &)> &which)
{
    for (const XWindow &window : VisibleWindows(ProgramClass))
        if (which(window))
            return window;
    return std::nullopt;
}

std::optional<XWindow> ProgramWindow(const QString &id)
{
    return ProgramWindow([&id](const XWindow &window) { return window.id == id; });
}

bool IsOddsTable(const XWindow &window)
{
    return window.title == QStringLiteral("Preflop Odds Table");
}

bool IsAbout(const XWindow &window)
{
    return window.geometry.size() == QSize(350, 350);
}

// Whether outer's centre lies within a pixel of the centre of the screen's
// available area, across and down.
bool Centred(const QRect &outer)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return std::abs(2 * outer.x() + outer.width() - (2 * screen.x() + screen.width())) <= 2
           && std::abs(2 * outer.y() + outer.height() - (2 * screen.y() + screen.height())) <= 2;
}

// A point of a framed window's title bar.
QPoint TitleBar(const XWindow &window)
{
    return QPoint(window.Outer().center().x(), window.Outer().top() + window.frame.top() / 2);
}

// Each case under each window manager, started on the test's X server first.
class UnderWindowManager : public Desktop, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override { m_windowManager = std::make_unique<WindowManager>(QString::fromLatin1(GetParam())); }

    void TearDown() override
    {
        m_program.reset();
        m_windowManager.reset();
        Desktop::TearDown();
    }

    // Waits for the window that which picks to be framed and centred on the
    // screen, where the program puts it once it knows the frame (however
    // late the window manager and the program get to it); gives it as last
    // seen.
    std::optional<XWindow> WaitUntilPlaced(const std::function<bool(const XWindow &)> &which)
    {
        std::optional<XWindow> window;
        WaitUntil([&] {
            window = ProgramWindow(which);
            return window && !window->frame.isNull() && Centred(window->Outer());
        });
        return window;
    }

    std::unique_ptr<WindowManager> m_windowManager;
};

TEST_P(UnderWindowManager, CentresTheMainWindowAndTheOddsTableByTheirOuterRectangles)
{
    const MainWindowView view = StartPlainly();
    const QString mainId = view.Window().id;

    const std::optional<XWindow> main = WaitUntilPlaced([&](const XWindow &w) { return w.id == mainId; });
    ASSERT_TRUE(main && !main->frame.isNull()) << "the window manager framed no main window";
    EXPECT_TRUE(Centred(main->Outer())) << "main window's outer rectangle: " << Describe(main->Outer());

    view.PressKeys({QStringLiteral("alt+h"), QStringLiteral("Down"), QStringLiteral("Return")});
    const std::optional<XWindow> table = WaitUntilPlaced(IsOddsTable);
    ASSERT_TRUE(table && !table->frame.isNull()) << "the window manager framed no Odds Table";
    EXPECT_TRUE(Centred(table->Outer())) << "Odds Table's outer rectangle: " << Describe(table->Outer());

    const std::optional<XWindow> mainAfter = ProgramWindow(mainId);
    ASSERT_TRUE(mainAfter.has_value());
    EXPECT_EQ(mainAfter->Outer(), main->Outer()) << "the main window moved on";
}

TEST_P(UnderWindowManager, AboutOpensOverTheMainWindowsOuterRectangleAndHandsTheKeypadBack)
{
    const QString mainId = StartPlainly().Window().id;
    const std::optional<XWindow> placed = WaitUntilPlaced([&](const XWindow &w) { return w.id == mainId; });
    ASSERT_TRUE(placed && !placed->frame.isNull()) << "the window manager framed no main window";
    // Found again: it may have moved since it first showed.
    const std::optional<MainWindowView> view = MainWindowView::Find();
    ASSERT_TRUE(view.has_value());

    // The Odds Table, dragged by its title bar out of About's way. The drag
    // is over once the window manager lets go of the mouse: it has moved the
    // window by then.
    view->PressKeys({QStringLiteral("alt+h"), QStringLiteral("Down"), QStringLiteral("Return")});
    std::optional<XWindow> table = WaitUntilPlaced(IsOddsTable);
    ASSERT_TRUE(table && !table->frame.isNull()) << "the window manager framed no Odds Table";
    const QRect tableBefore = table->Outer();
    Drag(TitleBar(*table), TitleBar(*table) + QPoint(350, -250));
    table = ProgramWindow(IsOddsTable);
    ASSERT_TRUE(table && table->Outer() != tableBefore) << "the window manager did not move the Odds Table";

    // Help, About.
    view->PressKeys({QStringLiteral("alt+h"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    std::optional<XWindow> about;
    ASSERT_TRUE(WaitUntil([&] { return (about = ProgramWindow(IsAbout)).has_value(); })) << "no About window";
    // Centred on the main window's outer rectangle, each half rounded down.
    const std::optional<XWindow> main = ProgramWindow(mainId);
    ASSERT_TRUE(main.has_value());
    const QRect outer = main->Outer();
    const QSize aboutSize = about->Outer().size();
    const QPoint expected(outer.left() + outer.width() / 2 - aboutSize.width() / 2,
                          outer.top() + outer.height() / 2 - aboutSize.height() / 2);
    EXPECT_EQ(Describe(about->Outer().topLeft()), Describe(expected))
        << "About at " << Describe(about->Outer()) << " over a main window at " << Describe(outer);
    EXPECT_EQ(TransientFor(*about).toStdString(), mainId.toStdString()) << "About is not the main window's transient";

    // Meanwhile the Odds Table is dragged again: the window manager may give
    // it the focus.
    Drag(TitleBar(*table), TitleBar(*table) + QPoint(-30, 40));
    Click(about->geometry.topLeft() + QPoint(10, 10));
    ASSERT_TRUE(WaitUntil([] { return !ProgramWindow(IsAbout).has_value(); })) << "About does not close";

    EXPECT_TRUE(WaitUntil([&] { return FocusedWindow() == mainId; }))
        << "the focus is on " << FocusedWindow().toStdString() << ", not on the main window " << mainId.toStdString();
    // No window is given the focus here: the keys go where the program put it.
    TypeKeys({QStringLiteral("Num_Lock"), QStringLiteral("KP_1")});
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shot = view->Shot();
        return GroupLabelShows(shot, RightColour) || GroupLabelShows(shot, WrongColour);
    }, 20s)) << "the keypad does not answer in the main window";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, UnderWindowManager, ::testing::Values("openbox", "metacity"),
                         [](const auto &info) { return std::string(info.param); });

// --- the window system --------------------------------------------------------

// How the program finds its display when started as from a desktop's menu.
enum class Outcome {
    ShowsOnX,           // the main window on the test's X server, nothing on stderr
    NoDisplay,          // exit status 1 and one line on stderr
    RunsOnNamedPlatform // starts (its version check asks) wherever the user said
};

struct DisplayCase {
    const char *name;
    std::function<EnvironmentChanges()> changes; // at run time: the test's X server is known then
    QStringList arguments;
    Outcome outcome;
};

void PrintTo(const DisplayCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayChoice : public Desktop, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayChoice, XFirstWaylandSecondAndWhatTheUserNamesWins)
{
    const DisplayCase &c = GetParam();
    ScriptedHttpServer &server = StartServer();
    Program &program = StartProgram(c.arguments, c.changes());

    switch (c.outcome) {
    case Outcome::ShowsOnX: {
        const MainWindowView view = MainWindowView::WaitFor(program);
        EXPECT_EQ(view.Client().size(), QSize(700, 435));
        // Start-up is over once the version check has asked.
        EXPECT_TRUE(WaitUntil([&] { return server.Requests().size() == 1; }));
        EXPECT_EQ(program.Diagnostics().toStdString(), "");
        EXPECT_TRUE(program.Running());
        break;
    }
    case Outcome::NoDisplay: {
        ASSERT_TRUE(program.WaitForExit()) << "the program is still running";
        EXPECT_EQ(program.ExitStatus(), QProcess::NormalExit) << "it crashed or aborted";
        EXPECT_EQ(program.ExitCode(), 1);
        const QString said = program.Diagnostics();
        EXPECT_TRUE(said.startsWith(QStringLiteral("tarvik: no display")) && said.count(u'\n') == 1
                    && said.endsWith(u'\n'))
            << "not one line: " << said.toStdString();
        EXPECT_TRUE(server.Requests().isEmpty());
        break;
    }
    case Outcome::RunsOnNamedPlatform:
        EXPECT_TRUE(WaitUntil([&] { return server.Requests().size() == 1 || !program.Running(); }));
        EXPECT_TRUE(program.Running()) << program.Diagnostics().toStdString();
        EXPECT_EQ(server.Requests().size(), 1) << "the program did not start";
        break;
    }
}

// A name under which no Wayland compositor listens.
const QString NoCompositor = QStringLiteral("tarvik-no-compositor");
const QString Platform = QStringLiteral("QT_QPA_PLATFORM");
const QString X = QStringLiteral("DISPLAY");
const QString Wayland = QStringLiteral("WAYLAND_DISPLAY");

INSTANTIATE_TEST_SUITE_P(
    NoPlatformNamed, DisplayChoice,
    ::testing::Values(
        // Qt alone would take Wayland here, and abort without a compositor.
        DisplayCase{"WaylandSessionWithX",
                    [] {
                        return EnvironmentChanges{{Platform, std::nullopt},
                                                  {Wayland, NoCompositor},
                                                  {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")},
                                                  {QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE")}};
                    },
                    {}, Outcome::ShowsOnX},
        DisplayCase{"NeitherDisplaySet",
                    [] {
                        return EnvironmentChanges{{Platform, std::nullopt}, {X, std::nullopt}, {Wayland, std::nullopt}};
                    },
                    {}, Outcome::NoDisplay},
        DisplayCase{"XServerGoneNoCompositor",
                    [] {
                        return EnvironmentChanges{{Platform, std::nullopt}, {X, UnusedDisplay()}, {Wayland, NoCompositor}};
                    },
                    {}, Outcome::NoDisplay},
        DisplayCase{"PlatformInTheEnvironment",
                    [] {
                        return EnvironmentChanges{
                            {Platform, QStringLiteral("offscreen")}, {X, std::nullopt}, {Wayland, std::nullopt}};
                    },
                    {}, Outcome::RunsOnNamedPlatform},
        DisplayCase{"PlatformOnTheCommandLine",
                    [] {
                        return EnvironmentChanges{{Platform, std::nullopt}, {X, std::nullopt}, {Wayland, std::nullopt}};
                    },
                    {QStringLiteral("-platform"), QStringLiteral("offscreen")}, Outcome::RunsOnNamedPlatform}),
    [](const auto &info) { return std::string(info.param.name); });

// The command line is answered before any window system is reached: help
// and the version with no display at all, a mistake even where there is one
// (and then with no window and no version check).
struct CommandLineCase {
    const char *name;
    QStringList arguments;
    bool display;
    int exitCode;
    const char *outputStart; // how standard output begins; nothing else is said
    bool errorLine;          // one line on standard error and nothing on output
};

void PrintTo(const CommandLineCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandLineAnswer : public Desktop, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineAnswer, ComesWithoutAWindow)
{
    const CommandLineCase &c = GetParam();
    ScriptedHttpServer &server = StartServer();
    EnvironmentChanges changes = {{Platform, std::nullopt}};
    if (!c.display)
        changes += {{X, std::nullopt}, {Wayland, std::nullopt}};
    Program &program = StartProgram(c.arguments, changes);

    ASSERT_TRUE(program.WaitForExit()) << "the program is still running";
    EXPECT_EQ(program.ExitStatus(), QProcess::NormalExit) << "it crashed or aborted";
    EXPECT_EQ(program.ExitCode(), c.exitCode) << program.Diagnostics().toStdString();
    const QString output = program.Output();
    const QString said = program.Diagnostics();
    if (c.errorLine) {
        EXPECT_EQ(output.toStdString(), "");
        EXPECT_TRUE(said.startsWith(QStringLiteral("tarvik: ")) && said.count(u'\n') == 1 && said.endsWith(u'\n'))
            << "not one line: " << said.toStdString();
    } else {
        EXPECT_EQ(said.toStdString(), "");
        EXPECT_TRUE(output.startsWith(QString::fromUtf8(c.outputStart))) << output.toStdString();
    }
    EXPECT_TRUE(server.Requests().isEmpty()) << "the version check was sent";
    EXPECT_TRUE(VisibleWindows(ProgramClass).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    VersionAndMistakes, CommandLineAnswer,
    ::testing::Values(
        CommandLineCase{"Version", {QStringLiteral("--version")}, false, 0, "tarvik " TARVIK_VERSION "\n", false},
        CommandLineCase{"UnknownOption", {QStringLiteral("--bogus")}, true, 2, "", true},
        CommandLineCase{"UnknownOptionBesideAPlatform",
                        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-bogus")}, true, 2,
                        "", true},
        // The history's commands and the range conversion need no display.
        CommandLineCase{"ExportKinds", {QStringLiteral("--export-kinds"), QStringLiteral("-")}, false, 0,
                        "chart_id,kind,answers,right,median_answer_ms,stability_days,difficulty,recall_now,due\r\n",
                        false},
        CommandLineCase{"ImportOfAFileThatIsNot",
                        {QStringLiteral("--import-answers"), QStringLiteral("/nonexistent/answers.csv")}, false, 1, "",
                        true},
        CommandLineCase{"ConvertRange",
                        {QStringLiteral("--convert-range"), QStringLiteral("AKs, QQ+"), QStringLiteral("--to"),
                         QStringLiteral("plain")},
                        false, 0, "QQ+, AKs\n", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Every option the manual page documents, and no other.
TEST_F(Desktop, HelpListsEveryOptionOfTheManualPageWithoutADisplay)
{
    ScriptedHttpServer &server = StartServer();
    Program &program =
        StartProgram({QStringLiteral("--help")}, {{Platform, std::nullopt}, {X, std::nullopt}, {Wayland, std::nullopt}});
    ASSERT_TRUE(program.WaitForExit()) << "the program is still running";
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(program.Diagnostics().toStdString(), "");
    const QString help = program.Output();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: tarvik [options]\n"))) << help.toStdString();

    const QSet<QString> manual = test::ManualOptions(QStringLiteral(TARVIK_MANUAL_SOURCE));
    ASSERT_FALSE(manual.isEmpty()) << "no options read from " TARVIK_MANUAL_SOURCE;
    QStringList listed = test::HelpOptions(help).values();
    QStringList documented = manual.values();
    listed.sort();
    documented.sort();
    EXPECT_EQ(listed.join(u' ').toStdString(), documented.join(u' ').toStdString()) << help.toStdString();
    EXPECT_TRUE(server.Requests().isEmpty()) << "the version check was sent";
}

} // namespace
} // namespace tarvik::e2e
