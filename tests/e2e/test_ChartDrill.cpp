// The chart drill in the real program, by the keyboard alone: opened from
// the Train menu, a chart chosen, hands answered, the program quit and
// started again; the history keeps the answers under the chart.
#include "DesktopDriver.h"
#include "MainWindowView.h"
#include "history/History.h"

#include "support/RefusingPort.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::e2e {
namespace {

using test::RefusingPort;

constexpr char kExampleId[] = "open-early";
const QString kDrillTitle = QStringLiteral("Drill a chart: Open from early position");

std::optional<XWindow> WindowTitled(const QString &title)
{
    for (const XWindow &window : VisibleWindows(ProgramClass))
        if (window.title == title)
            return window;
    return std::nullopt;
}

std::string Titles()
{
    QStringList titles;
    for (const XWindow &window : VisibleWindows(ProgramClass))
        titles << window.title;
    return titles.join(QStringLiteral(", ")).toStdString();
}

class ChartDrillDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_user.isValid());
        // The same user across both runs: the charts folder, the settings
        // and the history stay; nobody else's are read.
        m_environment = {
            {QStringLiteral("TARVIK_E2E_SITE"), RefusingPort::Shared().Url()},
            {QStringLiteral("TARVIK_HISTORY"), HistoryFile()},
            {QStringLiteral("XDG_DATA_HOME"), m_user.filePath(QStringLiteral("data"))},
            {QStringLiteral("XDG_CONFIG_HOME"), m_user.filePath(QStringLiteral("config"))},
        };
    }

    void TearDown() override
    {
        m_program.reset();
        EXPECT_EQ(ChildProcesses(), QStringList()) << "processes left behind";
    }

    QString HistoryFile() const { return m_user.filePath(QStringLiteral("history.sqlite3")); }

    MainWindowView Start()
    {
        m_program = std::make_unique<Program>(QStringLiteral(TARVIK_E2E_PROGRAM), QStringList(), m_environment);
        return MainWindowView::WaitFor(*m_program);
    }

    // Train, then "Drill a chart…" by its mnemonic, D; the drill window shows.
    std::optional<XWindow> OpenDrill(const MainWindowView &main, const QString &title)
    {
        main.PressKeys({QStringLiteral("alt+t"), QStringLiteral("d")});
        std::optional<XWindow> drill;
        WaitUntil([&] { return (drill = WindowTitled(title)).has_value(); });
        return drill;
    }

    void Quit(const MainWindowView &main)
    {
        main.PressKeys({QStringLiteral("alt+f"), QStringLiteral("x")});
        ASSERT_TRUE(m_program->WaitForExit()) << "the program is still running";
        ASSERT_EQ(m_program->ExitCode(), 0) << m_program->Diagnostics().toStdString();
    }

    // The labels given under the example chart, oldest first; read once
    // the program has ended.
    std::vector<std::string> GivenUnderTheExample()
    {
        std::vector<std::string> given;
        History history;
        EXPECT_EQ(history.Open(HistoryFile().toStdString(), 0), HistoryState::Ok);
        history.ForEachAnswer([&](const AnswerRecord &record) { given.push_back(record.givenLabel); },
                              Scope{kExampleId});
        EXPECT_EQ(history.CountAnswers(Scope{}), 0) << "nothing under the hand groups";
        history.Close();
        return given;
    }

    QTemporaryDir m_user;
    EnvironmentChanges m_environment;
    std::unique_ptr<Program> m_program;
};

TEST_F(ChartDrillDesktop, AnswersByKeyboardAreKeptUnderTheChartAcrossARestart)
{
    {
        const MainWindowView main = Start();
        // A first run opens on the hand groups, the first chart listed.
        const std::optional<XWindow> drill = OpenDrill(main, QStringLiteral("Drill a chart: Hand groups"));
        ASSERT_TRUE(drill) << "windows: " << Titles();
        // Alt+C goes to the chart list: the hand groups, then the examples
        // by file name (defend-big-blind, open-early).
        PressKeys(*drill, {QStringLiteral("alt+c"), QStringLiteral("Down"), QStringLiteral("Down")});
        ASSERT_TRUE(WaitUntil([] { return WindowTitled(kDrillTitle).has_value(); })) << "windows: " << Titles();
        // Tab to the first answer; an answer, then Return for the next hand
        // without waiting out the pause.
        PressKeys(*drill, {QStringLiteral("Tab"), QStringLiteral("r"), QStringLiteral("Return"), QStringLiteral("f"),
                           QStringLiteral("Return"), QStringLiteral("1"), QStringLiteral("Return")});
        // The program takes the keys in the order they were typed: the
        // answers come before the main window's File menu.
        Quit(main);
    }
    EXPECT_EQ(GivenUnderTheExample(), (std::vector<std::string>{"Raise", "Fold", "Raise"}));

    const MainWindowView again = Start();
    const std::optional<XWindow> drill = OpenDrill(again, kDrillTitle);
    ASSERT_TRUE(drill) << "the chart drilled last comes back; windows: " << Titles();
    PressKeys(*drill, {QStringLiteral("f")});
    Quit(again);
    EXPECT_EQ(GivenUnderTheExample(), (std::vector<std::string>{"Raise", "Fold", "Raise", "Fold"}));
}

} // namespace
} // namespace tarvik::e2e
