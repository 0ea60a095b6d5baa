// The real program heard through a screen reader: Orca, at its default
// settings, on a private accessibility bus, and what it says read from its
// log; and the program's accessible tree as any screen reader reads it.
#include "DesktopDriver.h"
#include "MainWindowView.h"
#include "ScreenReaderSession.h"

#include "support/RefusingPort.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvik::e2e {
namespace {

using Reader = ScreenReaderSession::Reader;

// X's keysyms of the keypad's digits.
constexpr quint32 KeypadDigit(int digit)
{
    return 0xffb0 + quint32(digit);
}

std::string Quoted(const QStringList &spoken, qsizetype from = 0)
{
    const QString lines = spoken.mid(from).join(QStringLiteral("'\n  '"));
    return (QStringLiteral("\n  '") + lines + QLatin1Char('\'')).toStdString();
}

// The program's windows, for failure messages.
std::string TopLevels(const AccessibleNode &application)
{
    std::string windows;
    for (const AccessibleNode &window : application.children)
        windows += window.Describe() + "; ";
    return windows;
}

class ScreenReaderDesktop : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override
    {
        const QString missing = ScreenReaderSession::Missing(GetParam());
        if (!missing.isEmpty())
            GTEST_SKIP() << "a screen reader cannot run here: " << missing.toStdString();
        m_session = std::make_unique<ScreenReaderSession>(GetParam());
    }

    void TearDown() override
    {
        m_program.reset();
        m_session.reset();
        EXPECT_EQ(ChildProcesses(), QStringList()) << "processes left behind";
    }

    MainWindowView StartProgram()
    {
        EnvironmentChanges changes = m_session->ProgramEnvironment();
        changes.prepend({QStringLiteral("TARVIK_E2E_SITE"), test::RefusingPort::Shared().Url()});
        m_program = std::make_unique<Program>(QStringLiteral(TARVIK_E2E_PROGRAM), QStringList(), changes);
        return MainWindowView::WaitFor(*m_program);
    }

    // Waits for Orca to speak sentence as it speaks a notification, after
    // its first `after` sayings; gives the index, or fails the case.
    qsizetype ExpectNotification(const QString &sentence, qsizetype after)
    {
        const QString expected = QStringLiteral("notification %1.").arg(sentence);
        const std::optional<qsizetype> at =
            m_session->WaitForSpeech([&](const QString &said) { return said == expected; }, after);
        EXPECT_TRUE(at.has_value()) << "Orca did not say '" << expected.toStdString() << "'; it said:"
                                    << Quoted(m_session->Spoken(), after);
        return at.value_or(after);
    }

    // The object with the keyboard focus, as the accessible tree says.
    std::optional<AccessibleNode> Focused()
    {
        QString error;
        const std::optional<AccessibleNode> tree = m_session->Tree(QStringLiteral("Tarvik"), &error);
        if (!tree) {
            ADD_FAILURE() << "no accessible tree: " << error.toStdString();
            return std::nullopt;
        }
        const AccessibleNode *focused = tree->Find([](const AccessibleNode &node) { return node.Has("focused"); });
        if (!focused)
            return std::nullopt;
        return *focused;
    }

    // The session goes last: the program is on its bus.
    std::unique_ptr<ScreenReaderSession> m_session;
    std::unique_ptr<Program> m_program;
};

using Orca = ScreenReaderDesktop;

TEST_P(Orca, SpeaksTheVerdictOfEveryAnswerWhileTheFocusStaysOnTheAnswerButton)
{
    const MainWindowView view = StartProgram();
    // "Pairs Only" is on from the start; with the aces forced every hand is
    // a pair of aces, of group 1.
    view.ChooseForcedCard(ForcedCard::None, ForcedCard::Ace);

    // The click gives the answer button the focus; the keypad answers from
    // there, Num Lock on as the keypad's digits need.
    qsizetype heard = m_session->Spoken().size();
    view.ClickAt(place::AnswerButton(1));
    heard = ExpectNotification(QStringLiteral("Right, group 1"), heard);
    view.PressKeys({QStringLiteral("Num_Lock"), KeyCodeOf(KeypadDigit(2))});
    const qsizetype afterKeypad = ExpectNotification(QStringLiteral("Wrong: group 1, you answered 2"), heard);
    // Orca's desktop layout let the digit through as a typed digit, not as
    // one of its review commands.
    EXPECT_TRUE(m_session->Spoken().mid(heard, afterKeypad - heard).contains(QStringLiteral("2 ")))
        << "no echo of keypad 2 before the verdict:" << Quoted(m_session->Spoken(), heard);
    TypeKeys({KeyCodeOf(KeypadDigit(1))});
    ExpectNotification(QStringLiteral("Right, group 1"), afterKeypad);

    const std::optional<AccessibleNode> focused = Focused();
    ASSERT_TRUE(focused.has_value()) << "nothing has the focus";
    EXPECT_EQ(focused->role.toStdString(), "push button");
    EXPECT_EQ(focused->name.toStdString(), "Group 1") << "the focus moved";
}

TEST_P(Orca, SpeaksTheVerdictOfANumberRowAnswer)
{
    const MainWindowView view = StartProgram();
    view.ChooseForcedCard(ForcedCard::None, ForcedCard::Ace);
    // Train > Answer with the number row: the way round a keypad that the
    // screen reader keeps. Each key waits for the menu: through the screen
    // reader, keys outrun the windows.
    const qsizetype windowsBefore = VisibleWindows(ProgramClass).size();
    Focus(view.Window());
    TypeHeld(QStringLiteral("alt"), QStringLiteral("t"));
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(ProgramClass).size() > windowsBefore; }))
        << "the Train menu does not open";
    TypeKeys({QStringLiteral("n")});
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(ProgramClass).size() == windowsBefore; }))
        << "the Train menu does not close";
    const qsizetype heard = m_session->Spoken().size();
    view.ClickAt(place::AnswerButton(1));
    const qsizetype afterClick = ExpectNotification(QStringLiteral("Right, group 1"), heard);
    TypeKeys({QStringLiteral("3")});
    ExpectNotification(QStringLiteral("Wrong: group 1, you answered 3"), afterClick);
}

INSTANTIATE_TEST_SUITE_P(AtDefaultSettings, Orca, ::testing::Values(Reader::Orca),
                         [](const auto &) { return std::string("Orca"); });

using AccessibleTree = ScreenReaderDesktop;

TEST_P(AccessibleTree, MainWindowNamesWhatCanBeReachedAndHoldsNoDeadControls)
{
    StartProgram();
    QString error;
    std::optional<AccessibleNode> tree;
    ASSERT_TRUE(WaitUntil([&] {
        tree = m_session->Tree(QStringLiteral("Tarvik"), &error);
        return tree && tree->Find([](const AccessibleNode &node) { return node.name == "Group 1"; });
    })) << "no tree with the answer buttons: " << error.toStdString();

    const AccessibleNode *frame = tree->Find([](const AccessibleNode &node) { return node.role == "frame"; });
    ASSERT_NE(frame, nullptr) << "the main window is no frame";
    EXPECT_EQ(frame->name.toStdString(), "Tarvik");

    for (const AccessibleNode *node : frame->All()) {
        // What Tab reaches must say what it is.
        if (node->Has("focusable") && node->Has("showing")) {
            EXPECT_FALSE(node->name.trimmed().isEmpty()) << node->role.toStdString() << " without a name";
        }
        EXPECT_NE(node->name.toStdString(), "Button1") << "a control that is never shown is in the tree";
        EXPECT_NE(node->name.toStdString(), "ErrTableBtn") << "a control that is never shown is in the tree";
    }

    QStringList answers;
    for (const AccessibleNode *node : frame->All())
        if (node->role == "push button" && (node->name.startsWith("Group ") || node->name.startsWith("No group")))
            answers.append(node->name);
    EXPECT_EQ(answers.join(", ").toStdString(),
              "Group 1, Group 2, Group 3, Group 4, Group 5, Group 6, Group 7, Group 8, No group (0)");

    // The score: read by flat review as texts beside their captions, with
    // no actions that a score cannot honour.
    const struct {
        const char *name;
        const char *text;
    } scores[] = {{"Right answers", "0"}, {"Wrong answers", "0"}, {"Success rate", "0%"}};
    for (const auto &score : scores) {
        const AccessibleNode *label =
            frame->Find([&](const AccessibleNode &node) { return node.name == score.name; });
        ASSERT_NE(label, nullptr) << score.name;
        EXPECT_EQ(label->role.toStdString(), "label") << score.name;
        EXPECT_EQ(label->text.value_or("(none)").toStdString(), score.text) << score.name;
        EXPECT_EQ(label->actions.join(", ").toStdString(), "") << score.name;
    }
}

TEST_P(AccessibleTree, TheOddsTablesCellsShowTheirEquityInATooltip)
{
    const MainWindowView view = StartProgram();
    // Help: "Home Page", "Odds Table", "About".
    view.PressKeys({QStringLiteral("alt+h"), QStringLiteral("Down"), QStringLiteral("Return")});
    std::optional<XWindow> table;
    ASSERT_TRUE(WaitUntil([&] {
        for (const XWindow &window : VisibleWindows(ProgramClass))
            if (window.title == QStringLiteral("Preflop Odds Table"))
                table = window;
        return table.has_value();
    })) << "no Odds Table";
    Focus(*table);
    // Over ace-king suited: row A (the first under the headings), column K
    // (the second), cells of 25 x 21.
    Hover(table->geometry.topLeft() + QPoint(2 * 25 + 12, 21 + 10));

    QString error;
    std::optional<AccessibleNode> tree;
    const auto tip = [](const AccessibleNode &node) {
        return node.role == QStringLiteral("tool tip") && node.name.startsWith(QStringLiteral("AKs, group 1"));
    };
    ASSERT_TRUE(WaitUntil([&] {
        tree = m_session->Tree(QStringLiteral("Tarvik"), &error);
        return tree && tree->Find(tip);
    })) << "no tooltip for AKs; " << (tree ? TopLevels(*tree) : error.toStdString());
    const QString shown = tree->Find(tip)->name;
    EXPECT_TRUE(shown.contains(QStringLiteral("1 hand: 67.04 %"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("9 hands: "))) << shown.toStdString();
}

TEST_P(AccessibleTree, TheOddsTableAndTheStatisticsGridAreTablesHeadedByRank)
{
    const MainWindowView view = StartProgram();
    // Help: "Home Page", "Odds Table", "About"; then the statistics.
    view.PressKeys({QStringLiteral("alt+h"), QStringLiteral("Down"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitUntil([&] {
        for (const XWindow &window : VisibleWindows(ProgramClass))
            if (window.title == QStringLiteral("Preflop Odds Table"))
                return true;
        return false;
    })) << "no Odds Table";
    view.PressKeys({QStringLiteral("ctrl+t")});

    const auto named = [](const char *role, const char *name) {
        return [role, name](const AccessibleNode &node) { return node.role == role && node.name == name; };
    };
    QString error;
    std::optional<AccessibleNode> tree;
    ASSERT_TRUE(WaitUntil([&] {
        tree = m_session->Tree(QStringLiteral("Tarvik"), &error);
        return tree && tree->Find(named("frame", "Preflop Odds Table"))
            && tree->Find(named("frame", "Tarvik Statistics"));
    })) << "no Odds Table and statistics frames; " << (tree ? TopLevels(*tree) : error.toStdString());

    const QStringList ranks = {"A", "K", "Q", "J", "T", "9", "8", "7", "6", "5", "4", "3", "2"};
    struct Case {
        const char *frame;
        const char *table;
        const char *aceKing; // the start of AKs's cell's name
    };
    const Case cases[] = {{"Preflop Odds Table", "Hand groups", "AKs, group 1, 67.04 % against one hand"},
                          {"Tarvik Statistics", "Accuracy by hand", "AKs: "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const AccessibleNode *frame = tree->Find(named("frame", c.frame));
        const AccessibleNode *table = frame->Find(named("table", c.table));
        ASSERT_NE(table, nullptr) << "no table " << c.table << " in " << c.frame;
        ASSERT_TRUE(table->table.has_value()) << "no table interface";
        EXPECT_EQ(table->table->rows, 13);
        EXPECT_EQ(table->table->columns, 13);
        EXPECT_EQ(table->table->columnHeaders.join(" ").toStdString(), ranks.join(" ").toStdString());
        EXPECT_EQ(table->table->rowHeaders.join(" ").toStdString(), ranks.join(" ").toStdString());
        EXPECT_TRUE(table->Find([&](const AccessibleNode &node) {
            return node.role == "table cell" && node.name.startsWith(QLatin1String(c.aceKing));
        })) << "no cell named " << c.aceKing;
        for (const AccessibleNode *node : frame->All()) {
            if (node->Has("focusable") && node->Has("showing")) {
                EXPECT_FALSE(node->name.trimmed().isEmpty()) << node->role.toStdString() << " without a name";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AnyScreenReader, AccessibleTree, ::testing::Values(Reader::None),
                         [](const auto &) { return std::string("WithoutReader"); });

} // namespace
} // namespace tarvik::e2e
