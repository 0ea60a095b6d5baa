// The charts window in the real program under a window manager: a range
// copied on the X clipboard by another program, pasted into a new chart,
// saved, and there again after a restart.
#include "DesktopDriver.h"
#include "MainWindowView.h"
#include "session/ChartStore.h"
#include "trainer/RangeNotation.h"

#include "support/RefusingPort.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace tarvik::e2e {
namespace {

namespace fs = std::filesystem;

// Asks for the windows anew on each call, so it can be polled; the title must match exactly, and
// the geometry given is that of the moment.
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

// Puts text on the clipboard as another program does: xclip holds the
// selection (in a process of its own, gone with the X server).
bool CopyWithXclip(const QString &text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (!xclip.waitForStarted(5000))
        return false;
    xclip.write(text.toUtf8());
    // xclip reads its input to the end, so without closing the channel it would wait on and never
    // take the selection.
    xclip.closeWriteChannel();
    // Finishing does not mean the selection is gone: xclip puts a copy of itself in the background
    // to serve it, and the process started here exits.
    return xclip.waitForFinished(10000) && xclip.exitCode() == 0;
}

// Loads the folder from disk with a store of its own, so it sees what the running program has
// really written, not what it holds in memory.
std::optional<HandChart> ChartInFolder(const fs::path &folder, std::string_view id)
{
    ChartStore store(folder);
    for (StoredChart &stored : store.LoadAll().charts)
        if (stored.chart.Id() == id)
            return stored.chart;
    return std::nullopt;
}

// Opens Train > Charts… and waits for the window on its first chart.
std::optional<XWindow> OpenCharts(const MainWindowView &view)
{
    view.PressKeys({QStringLiteral("alt+t"), QStringLiteral("c")});
    std::optional<XWindow> charts;
    // The condition also stores the window, so charts stays empty if the time runs out and the
    // caller can test it.
    WaitUntil([&] { return (charts = WindowTitled(QStringLiteral("Tarvik Charts: Hand groups"))).has_value(); });
    return charts;
}

TEST(ChartsDesktop, ARangePastedFromTheClipboardIsSavedAndListedAfterARestart)
{
    if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v xclip >/dev/null")}) != 0)
        GTEST_SKIP() << "xclip is missing (scripts/setup installs it)";
    // Declared before the programs, so the folder outlives both runs.
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    // Both runs get the same folders; that is what lets the second find the first one's chart.
    const EnvironmentChanges inUserFolder = {
        {QStringLiteral("TARVIK_E2E_SITE"), test::RefusingPort::Shared().Url()},
        {QStringLiteral("XDG_DATA_HOME"), user.filePath(QStringLiteral("data"))},
        {QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral("config"))},
        {QStringLiteral("TARVIK_HISTORY"), user.filePath(QStringLiteral("history.sqlite3"))}};
    // Must agree with XDG_DATA_HOME above: the program keeps its charts in tarvik/charts below it.
    const fs::path folder = fs::path(user.filePath(QStringLiteral("data/tarvik/charts")).toStdString());
    const WindowManager openbox(QStringLiteral("openbox"));
    // Queens, kings and aces at full weight and suited ace-king at half. The clipboard text below
    // writes the same range in another notation, with percentages before the hands (50 for 0.5),
    // so the comparison is of ranges, not of text.
    const WeightedRange pasted = *ParseRange("QQ+,AKs:0.5").range;
    {
        Program program(QStringLiteral(TARVIK_E2E_PROGRAM), {}, inUserFolder);
        const MainWindowView view = MainWindowView::WaitFor(program);
        const std::optional<XWindow> charts = OpenCharts(view);
        ASSERT_TRUE(charts) << "windows: " << Titles();

        PressKeys(*charts, {QStringLiteral("ctrl+n")});
        // The title changes once the new chart is the one shown; pasting earlier could reach the
        // first chart.
        ASSERT_TRUE(WaitUntil([] { return WindowTitled(QStringLiteral("Tarvik Charts: New chart")).has_value(); }))
            << "windows: " << Titles();
        ASSERT_TRUE(CopyWithXclip(QStringLiteral("100: QQ+, 50: AKs")));
        PressKeys(*WindowTitled(QStringLiteral("Tarvik Charts: New chart")), {QStringLiteral("ctrl+shift+v")});
        std::optional<HandChart> saved;
        // The file appears some time after the keys, so the folder is polled. The test of saved
        // comes first because there may be no chart yet, and a chart saved before the paste does
        // not satisfy the comparison.
        EXPECT_TRUE(WaitUntil([&] {
            saved = ChartInFolder(folder, "new-chart");
            return saved && saved->AnswerRange(0) == pasted;
        })) << "the pasted range was not saved as Raise";

        view.PressKeys({QStringLiteral("alt+f"), QStringLiteral("x")});
        // The first run must have ended before the second starts on the same folder.
        ASSERT_TRUE(program.WaitForExit()) << "the program is still running";
        EXPECT_EQ(program.ExitCode(), 0) << program.Diagnostics().toStdString();
    }

    Program program(QStringLiteral(TARVIK_E2E_PROGRAM), {}, inUserFolder);
    const MainWindowView view = MainWindowView::WaitFor(program);
    const std::optional<XWindow> charts = OpenCharts(view);
    ASSERT_TRUE(charts) << "windows: " << Titles();
    // The library has the focus: typing a name's start chooses the chart.
    PressKeys(*charts, {QStringLiteral("n")});
    // Only the title tells which chart is chosen, so it proves that the restarted program has
    // listed the chart.
    EXPECT_TRUE(WaitUntil([] { return WindowTitled(QStringLiteral("Tarvik Charts: New chart")).has_value(); }))
        << "the new chart is not in the library: windows " << Titles();
    const std::optional<HandChart> again = ChartInFolder(folder, "new-chart");
    ASSERT_TRUE(again);
    // The restart, too, must have left the range on disk as it was, weights included.
    EXPECT_EQ(again->AnswerRange(0), pasted);
    view.PressKeys({QStringLiteral("alt+f"), QStringLiteral("x")});
    EXPECT_TRUE(program.WaitForExit());
}

} // namespace
} // namespace tarvik::e2e
