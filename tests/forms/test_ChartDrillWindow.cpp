// The chart drill window, offscreen, over a charts folder of the test's own:
// the keys that answer, the verdicts of each grading, the pause before the
// next hand, a chart that deals nothing, the options kept per chart, and the
// way in from the main window's Train menu.
#include "FormTestSupport.h"

#include "cards/CardWidget.h"
#include "equity/ExactEquity.h"
#include "forms/ChartDrillWindow.h"
#include "forms/KindMap.h"
#include "history/History.h"
#include "platform/StringGrid.h"
#include "session/ChartStore.h"
#include "support/ScriptedRandom.h"
#include "trainer/ChartText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace tarvik {
namespace {

using test::Card;
using test::ScriptedRandom;

constexpr char kChartId[] = "drill-test";

// Raise and Fold have keys of their own, Call has none: its place and its
// first letter give it. AJo is mixed, AA and KK are pure.
constexpr char kChartText[] = "tarvik-chart 1\n"
                              "id: drill-test\n"
                              "name: Drill test\n"
                              "scenario: A spot for the tests\n"
                              "dealt: all\n"
                              "default: Fold\n"
                              "answer: Raise | r | #c0392b | AA,AJo:0.7\n"
                              "answer: Call | | #2e86c1 | KK\n"
                              "answer: Fold | f | #7f8c8d\n";

const PlayingCard kAceSpades = Card(1, Spades);
const PlayingCard kAceHearts = Card(1, Hearts);
const PlayingCard kJackHearts = Card(11, Hearts);
const PlayingCard kKingSpades = Card(13, Spades);
const PlayingCard kKingClubs = Card(13, Clubs);
const PlayingCard kSevenClubs = Card(7, Clubs);
const PlayingCard kTwoDiamonds = Card(2, Diamonds);

bool WriteFile(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

class ChartDrillWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(WriteFile(m_folder.filePath(QStringLiteral("drill-test.chart")), kChartText));
        // Settings live as long as the test run: every case starts from the defaults.
        ChartDrillWindow::SaveOptions(QString::fromLatin1(kChartId), {});
    }

    // The window on the test chart with the given options, this hand on the
    // table (and this number drawn with it), no pause, shown and active.
    void Open(const PlayingCard &first, const PlayingCard &second, ChartDrillOptions options = {},
              std::optional<int> number = std::nullopt)
    {
        ChartDrillWindow::SaveOptions(QString::fromLatin1(kChartId), options);
        // Whatever chart the window opens on deals from the seeded stream.
        m_window = std::make_unique<ChartDrillWindow>(m_folder.path().toStdString(), m_random);
        m_window->setPauseMs(0);
        Script(first, second, number);
        ASSERT_TRUE(m_window->chooseChart(QString::fromLatin1(kChartId)));
        ASSERT_EQ(m_random.Remaining(), 0u) << "the first hand took every scripted draw";
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    void Script(const PlayingCard &first, const PlayingCard &second, std::optional<int> number = std::nullopt)
    {
        m_random.PushHand(first, second);
        if (number)
            m_random.Push({*number - 1});
    }

    // Types as a person does: into whatever has the focus.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && m_window->isAncestorOf(focus)) << "the focus is outside the drill window";
        QTest::keyClick(focus, key, modifiers);
    }

    const ChartDrillWindow::Controls &Ui() const { return m_window->Ui(); }
    QString Verdict() const { return Ui().verdictLabel->text(); }
    PlayingCard Shown(const CardWidget *card) const { return card->Face(); }
    bool Showing(const PlayingCard &first, const PlayingCard &second) const
    {
        return Ui().firstCard->isVisible() && Shown(Ui().firstCard) == first && Shown(Ui().secondCard) == second;
    }

    QTemporaryDir m_folder;
    ScriptedRandom m_random = ScriptedRandom::ThenSeeded(20261216);
    std::unique_ptr<ChartDrillWindow> m_window;
};

// --- Keys ----------------------------------------------------------------------

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *verdict; // empty: the key answers nothing
};

class DrillKeys : public ChartDrillWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DrillKeys, AnswerByKeyPlaceOrFirstLetter)
{
    const KeyCase &c = GetParam();
    Open(kAceSpades, kAceHearts);
    Type(c.key, c.modifiers);
    EXPECT_EQ(Verdict().toStdString(), c.verdict);
    const DrillState &state = m_window->Session()->State();
    EXPECT_EQ(state.right + state.wrong, *c.verdict ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DrillKeys,
    ::testing::Values(KeyCase{"own_key", Qt::Key_R, Qt::NoModifier, "Right: Raise"},
                      KeyCase{"own_key_shifted", Qt::Key_R, Qt::ShiftModifier, "Right: Raise"},
                      KeyCase{"first_place", Qt::Key_1, Qt::NoModifier, "Right: Raise"},
                      KeyCase{"second_place", Qt::Key_2, Qt::NoModifier, "Wrong: AA is Raise — you answered Call"},
                      KeyCase{"first_letter_without_own_key", Qt::Key_C, Qt::NoModifier,
                              "Wrong: AA is Raise — you answered Call"},
                      KeyCase{"keypad_place", Qt::Key_3, Qt::KeypadModifier, "Wrong: AA is Raise — you answered Fold"},
                      KeyCase{"own_key_of_the_last", Qt::Key_F, Qt::NoModifier, "Wrong: AA is Raise — you answered Fold"},
                      KeyCase{"place_past_the_answers", Qt::Key_4, Qt::NoModifier, ""},
                      KeyCase{"letter_of_no_answer", Qt::Key_X, Qt::NoModifier, ""},
                      KeyCase{"with_control", Qt::Key_R, Qt::ControlModifier, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DrillKeyChoice, DigitsGoByPlaceOnlyWhenNoKeyIsADigitAndSharedLettersGoNowhere)
{
    // The hand groups' keys are their digits: "9" names no group.
    HandChart groups("groups", "Groups", {{"0", "0", {}}, {"1", "1", {}}, {"2", "2", {}}}, 0);
    EXPECT_EQ(ChartDrillWindow::AnswerOfText(groups, QStringLiteral("1")), 1);
    EXPECT_EQ(ChartDrillWindow::AnswerOfText(groups, QStringLiteral("3")), std::nullopt);
    HandChart alike("alike", "Alike", {{"Call", "", {}}, {"Check", "", {}}, {"Fold", "", {}}}, 2);
    EXPECT_EQ(ChartDrillWindow::AnswerOfText(alike, QStringLiteral("c")), std::nullopt);
    EXPECT_EQ(ChartDrillWindow::AnswerOfText(alike, QStringLiteral("2")), 1);
    EXPECT_EQ(ChartDrillWindow::AnswerOfText(alike, QStringLiteral("F")), 2);
    EXPECT_EQ(ChartDrillWindow::AnswerOfText(alike, QStringLiteral("")), std::nullopt);
}

// --- Verdicts --------------------------------------------------------------------

struct VerdictCase {
    const char *name;
    PlayingCard first, second;
    GradingMode grading;
    int anyPlayedPercent;
    std::optional<int> number;
    Qt::Key key;
    const char *verdict;
    const char *cell;
};

class DrillVerdicts : public ChartDrillWindowTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(DrillVerdicts, ShowTheCellsWholeContentAndLightTheKind)
{
    const VerdictCase &c = GetParam();
    ChartDrillOptions options;
    options.grading = {c.grading, Share(c.anyPlayedPercent * 100)};
    Open(c.first, c.second, options, c.number);
    if (c.number) {
        EXPECT_TRUE(Ui().numberLabel->isVisible());
        EXPECT_EQ(Ui().numberLabel->text(), QStringLiteral("Number: %1").arg(*c.number));
    } else {
        EXPECT_FALSE(Ui().numberLabel->isVisible());
    }
    Type(c.key);
    EXPECT_EQ(Verdict().toStdString(), c.verdict);
    EXPECT_EQ(Ui().verdictLabel->accessibleName(), Verdict()) << "a screen reader reads the verdict";
    EXPECT_EQ(Ui().cellLabel->text().toStdString(), c.cell);
    EXPECT_EQ(Ui().kindMap->LitKind(), HandKind::Of(c.first, c.second));
}

INSTANTIATE_TEST_SUITE_P(
    Gradings, DrillVerdicts,
    ::testing::Values(
        VerdictCase{"most_frequent_wrong", kAceSpades, kJackHearts, GradingMode::MostFrequent, 25, {}, Qt::Key_C,
                    "Wrong: AJo is Raise 70 %, Fold 30 % — you answered Call", "AJo: Raise 70 %, Fold 30 %"},
        VerdictCase{"most_frequent_right", kAceSpades, kJackHearts, GradingMode::MostFrequent, 25, {}, Qt::Key_R,
                    "Right: Raise — AJo is Raise 70 %, Fold 30 %", "AJo: Raise 70 %, Fold 30 %"},
        VerdictCase{"most_frequent_lesser_share", kJackHearts, kAceSpades, GradingMode::MostFrequent, 25, {}, Qt::Key_F,
                    "Wrong: AJo is Raise 70 %, Fold 30 % — you answered Fold", "AJo: Raise 70 %, Fold 30 %"},
        VerdictCase{"any_played_lesser_share", kAceSpades, kJackHearts, GradingMode::AnyPlayed, 25, {}, Qt::Key_F,
                    "Right: Fold — AJo is Raise 70 %, Fold 30 %", "AJo: Raise 70 %, Fold 30 %"},
        VerdictCase{"any_played_under_the_bar", kAceSpades, kJackHearts, GradingMode::AnyPlayed, 40, {}, Qt::Key_F,
                    "Wrong: AJo is Raise 70 %, Fold 30 % — you answered Fold", "AJo: Raise 70 %, Fold 30 %"},
        VerdictCase{"number_in_the_fold_band", kAceSpades, kJackHearts, GradingMode::RandomNumber, 25, 85, Qt::Key_R,
                    "Wrong: AJo is Raise 70 %, Fold 30 %; the number 85 says Fold — you answered Raise",
                    "AJo: Raise 70 %, Fold 30 %"},
        VerdictCase{"number_at_the_top_of_the_raise_band", kAceSpades, kJackHearts, GradingMode::RandomNumber, 25, 70,
                    Qt::Key_R, "Right: Raise — AJo is Raise 70 %, Fold 30 %; the number 70 says Raise",
                    "AJo: Raise 70 %, Fold 30 %"},
        VerdictCase{"number_on_a_pure_cell", kKingSpades, kKingClubs, GradingMode::RandomNumber, 25, 3, Qt::Key_C,
                    "Right: Call", "KK: Call"},
        VerdictCase{"pure_fold", kSevenClubs, kTwoDiamonds, GradingMode::MostFrequent, 25, {}, Qt::Key_R,
                    "Wrong: 72o is Fold — you answered Raise", "72o: Fold"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChartDrillWindowTest, ScoreStreakAndLastErrorsFollowTheAnswers)
{
    Open(kAceSpades, kAceHearts);
    Script(kKingSpades, kKingClubs);
    Type(Qt::Key_R); // right
    Script(kSevenClubs, kTwoDiamonds);
    Type(Qt::Key_C); // right: KK calls
    Script(kAceSpades, kJackHearts);
    Type(Qt::Key_R); // wrong: 72o folds
    EXPECT_EQ(Ui().rightLabel->text(), QStringLiteral("2"));
    EXPECT_EQ(Ui().wrongLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(Ui().streakLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(Ui().rateLabel->text(), QStringLiteral("67 %"));
    const StringGrid &errors = *Ui().errorTable;
    EXPECT_EQ(errors.Cells(0, 1), QStringLiteral("72"));
    EXPECT_EQ(errors.Cells(1, 1), QStringLiteral("Fold"));
    EXPECT_EQ(errors.Cells(2, 1), QStringLiteral("Raise"));
    EXPECT_TRUE(errors.Cells(0, 2).isEmpty()) << "one error, one row";
    EXPECT_TRUE(Showing(kAceSpades, kJackHearts)) << "with no pause the next hand is on the table";
}

TEST_F(ChartDrillWindowTest, AnswerButtonsComeInTheChartsOrderWithTheirKeysAndColours)
{
    Open(kAceSpades, kAceHearts);
    const std::vector<QPushButton *> &buttons = Ui().answerButtons;
    ASSERT_EQ(buttons.size(), 3u);
    const char *texts[] = {"Raise (1/R)", "Call (2/C)", "Fold (3/F)"};
    const char *colours[] = {"#c0392b", "#2e86c1", "#7f8c8d"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->text().toStdString(), texts[i]);
        EXPECT_EQ(buttons[i]->palette().color(QPalette::Button), QColor(QLatin1String(colours[i]))) << texts[i];
        EXPECT_FALSE(buttons[i]->accessibleName().isEmpty()) << texts[i];
    }
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]) << "the keyboard starts on the first answer";
    Type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]) << "Tab walks the answers in order";
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(Verdict(), QStringLiteral("Wrong: AA is Raise — you answered Call"));
}

// --- The pause -------------------------------------------------------------------

TEST_F(ChartDrillWindowTest, AfterAnAnswerTheVerdictWaitsTheHandStaysAndAKeyDealsAtOnce)
{
    Open(kAceSpades, kAceHearts);
    m_window->setPauseMs(ChartDrillWindow::MaxPauseMs);
    Type(Qt::Key_R);
    EXPECT_TRUE(m_window->WaitingForNextHand());
    EXPECT_TRUE(Showing(kAceSpades, kAceHearts));
    EXPECT_TRUE(Ui().nextButton->isEnabled());
    Type(Qt::Key_F); // the hand was answered: nothing more is scored
    EXPECT_EQ(m_window->Session()->State().right, 1);
    EXPECT_EQ(m_window->Session()->State().wrong, 0);
    Script(kKingSpades, kKingClubs);
    Type(Qt::Key_Space); // on the focused answer button: deals, answers nothing
    EXPECT_FALSE(m_window->WaitingForNextHand());
    EXPECT_TRUE(Showing(kKingSpades, kKingClubs));
    EXPECT_EQ(m_window->Session()->State().right + m_window->Session()->State().wrong, 1);
    EXPECT_EQ(Verdict(), QStringLiteral("Right: Raise")) << "the verdict stays until the next answer";
}

TEST_F(ChartDrillWindowTest, AfterTheSetPauseTheNextHandComesByItself)
{
    Open(kAceSpades, kAceHearts);
    m_window->setPauseMs(30);
    Script(kKingSpades, kKingClubs);
    Type(Qt::Key_R);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Showing(kKingSpades, kKingClubs); }, 5000));
    EXPECT_EQ(Ui().pauseBox->value(), 30);
    EXPECT_EQ(ChartDrillWindow(m_folder.path().toStdString(), m_random).PauseMs(), 30) << "the pause is remembered";
}

// --- Charts that deal nothing ------------------------------------------------------

TEST_F(ChartDrillWindowTest, AChartWithAnEmptyDealtRangeSaysSoAndDealsNothing)
{
    HandChart empty("empty-range", "Empty range", {{"Raise", "r", {}}, {"Fold", "f", {}}}, 1);
    for (int id = 0; id < Combo::Count; ++id)
        empty.SetDealt(Combo(id), false);
    ChartStore store(m_folder.path().toStdString());
    ASSERT_TRUE(store.Save(empty));
    Open(kAceSpades, kAceHearts);
    const long long draws = m_random.draws;
    ASSERT_TRUE(m_window->chooseChart(QStringLiteral("empty-range")));
    EXPECT_TRUE(Ui().noHandLabel->isVisible());
    EXPECT_TRUE(Ui().noHandLabel->text().contains(QLatin1String("dealt range is empty"))) << Ui().noHandLabel->text().toStdString();
    EXPECT_FALSE(Ui().firstCard->isVisible());
    EXPECT_EQ(m_random.draws, draws);
    m_window->answer(0);
    QTest::keyClick(m_window.get(), Qt::Key_R);
    EXPECT_EQ(m_window->Session()->State().right + m_window->Session()->State().wrong, 0);
    EXPECT_TRUE(Verdict().isEmpty());
}

TEST_F(ChartDrillWindowTest, SkippingEveryHandSaysWhyAndSwitchingItOffDealsAgain)
{
    HandChart folds("all-folds", "All folds", {{"Raise", "r", {}}, {"Fold", "f", {}}}, 1);
    ChartStore store(m_folder.path().toStdString());
    ASSERT_TRUE(store.Save(folds));
    ChartDrillOptions skipping;
    skipping.skipAlwaysFolded = true;
    ChartDrillWindow::SaveOptions(QStringLiteral("all-folds"), skipping);
    Open(kAceSpades, kAceHearts);
    ASSERT_TRUE(m_window->chooseChart(QStringLiteral("all-folds")));
    EXPECT_TRUE(Ui().noHandLabel->isVisible());
    EXPECT_TRUE(Ui().noHandLabel->text().contains(QLatin1String("Fold"))) << Ui().noHandLabel->text().toStdString();
    EXPECT_TRUE(Ui().skipFoldedCheck->isChecked());
    for (QPushButton *button : Ui().answerButtons)
        EXPECT_FALSE(button->isEnabled());
    Script(kKingSpades, kKingClubs);
    Ui().skipFoldedCheck->setChecked(false);
    EXPECT_FALSE(Ui().noHandLabel->isVisible());
    EXPECT_TRUE(Showing(kKingSpades, kKingClubs));
    EXPECT_TRUE(Ui().answerButtons[0]->isEnabled());
}

// --- Options per chart -----------------------------------------------------------

TEST_F(ChartDrillWindowTest, OptionsAreKeptPerChartAndTakeEffect)
{
    Open(kAceSpades, kAceHearts);
    Script(kAceSpades, kJackHearts, 85); // a new grading deals with a number
    Ui().gradingList->setCurrentIndex(int(GradingMode::RandomNumber));
    EXPECT_TRUE(Ui().numberLabel->isVisible());
    Ui().skipFoldedCheck->setChecked(true);
    Ui().borderCheck->setChecked(true);
    const Trainer &drill = m_window->Session()->Drill();
    EXPECT_EQ(drill.Grading().mode, GradingMode::RandomNumber);
    EXPECT_TRUE(drill.SkipsDefaultAnswer());
    EXPECT_EQ(drill.BorderWeight(), ChartDrillWindow::BorderWeight);
    EXPECT_FALSE(drill.PairsOnly()) << "a chart drill deals every hand of the chart";

    ASSERT_TRUE(m_window->chooseChart(QString::fromStdString(BuiltInCharts::HandGroups().Id())));
    EXPECT_EQ(Ui().gradingList->currentIndex(), int(GradingMode::MostFrequent)) << "another chart, its own options";
    EXPECT_FALSE(Ui().skipFoldedCheck->isChecked());

    ASSERT_TRUE(m_window->chooseChart(QString::fromLatin1(kChartId)));
    EXPECT_EQ(Ui().gradingList->currentIndex(), int(GradingMode::RandomNumber));
    EXPECT_TRUE(Ui().skipFoldedCheck->isChecked());
    EXPECT_TRUE(Ui().borderCheck->isChecked());
    EXPECT_FALSE(Ui().weakHandsCheck->isChecked());
    ChartDrillOptions expected;
    expected.grading.mode = GradingMode::RandomNumber;
    expected.skipAlwaysFolded = true;
    expected.weightBorder = true;
    EXPECT_EQ(ChartDrillWindow::LoadOptions(QString::fromLatin1(kChartId)), expected);
}

// --- History and the main window ---------------------------------------------------

TEST_F(ChartDrillWindowTest, AnswersAreKeptUnderTheChartsId)
{
    History history;
    ASSERT_EQ(history.Open(m_folder.filePath(QStringLiteral("history.sqlite3")).toStdString(), 0), HistoryState::Ok);
    Open(kAceSpades, kAceHearts);
    m_window->SetHistory(&history);
    Type(Qt::Key_R);
    Type(Qt::Key_F);
    EXPECT_EQ(history.CountAnswers(Scope{kChartId}), 2);
    EXPECT_EQ(history.CountAnswers(Scope{}), 0) << "nothing under the hand groups";
    m_window->close();
    history.Close();
}

// The hand's equity beside the verdict: exact against a random hand, from the
// kinds' table; sampled against the chart's versus range, within a few of its
// own standard errors of the exact figure.
TEST(DrillEquity, AgainstARandomHandAndTheChartsVersusRange)
{
    const ChartParse plain = ParseChart(kChartText);
    ASSERT_TRUE(plain.chart);
    const Combo aces = *Combo::Parse("AsAh");
    EXPECT_EQ(ChartDrillWindow::EquityText(*plain.chart, aces).toStdString(),
              "Equity 85.20 % against a random hand");

    const std::string versusText = std::string(kChartText) + "versus: 99+,ATs+,KJs+,QJs,JTs,AQo+\n";
    const ChartParse versus = ParseChart(versusText);
    ASSERT_TRUE(versus.chart) << versus.errors.size();
    const struct {
        const char *hand;
        const char *random;
    } cases[] = {{"AsAh", "85.20"}, {"7c2d", "34.58"}, {"AhKh", "67.04"}};
    for (const auto &c : cases) {
        const Combo combo = *Combo::Parse(c.hand);
        const QString text = ChartDrillWindow::EquityText(*versus.chart, combo);
        const QStringList lines = text.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << text.toStdString();
        EXPECT_EQ(lines[0].toStdString(), std::string("Equity ") + c.random + " % against a random hand");
        const QRegularExpressionMatch read =
            QRegularExpression(QStringLiteral("^([0-9.]+) % against the versus range \\(sampled, ± ([0-9.]+) %\\)$"))
                .match(lines[1]);
        ASSERT_TRUE(read.hasMatch()) << lines[1].toStdString();
        const double exact = 100 * EquityAgainstRange(combo, *versus.chart->VersusRange()).Equity();
        const double error = std::max(read.captured(2).toDouble(), 0.1);
        EXPECT_NEAR(read.captured(1).toDouble(), exact, 4 * error + 0.05) << c.hand;
        EXPECT_EQ(ChartDrillWindow::EquityText(*versus.chart, combo), text) << "the same hand reads the same";
    }
}

TEST_F(ChartDrillWindowTest, TheHandsEquityShowsAfterAnAnswer)
{
    Open(kAceSpades, kAceHearts);
    EXPECT_EQ(Ui().equityLabel->text().toStdString(), "");
    Type(Qt::Key_R);
    EXPECT_EQ(Ui().equityLabel->text().toStdString(), "Equity 85.20 % against a random hand");
}

TEST(ChartDrillFromTheMainWindow, TheTrainMenuOpensItOnTheMainWindowsHistory)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    History history;
    ASSERT_EQ(history.Open(folder.filePath(QStringLiteral("history.sqlite3")).toStdString(), 0), HistoryState::Ok);
    auto random = ScriptedRandom::ThenSeeded(5);
    std::unique_ptr<MainWindow> window = test::ShowMainWindow(random);
    window->SetHistory(&history);
    auto *train = window->findChild<QMenu *>(QStringLiteral("Train1"));
    ASSERT_NE(train, nullptr);
    QAction *action = window->Ui().drillChartAction;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->objectName(), QStringLiteral("DrillChartAction"));
    EXPECT_TRUE(train->actions().contains(action));

    action->trigger();
    ChartDrillWindow *drill = window->ChartDrill();
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->objectName(), QStringLiteral("ChartDrillWindow"));
    EXPECT_TRUE(drill->isVisible());
    ASSERT_TRUE(drill->chooseChart(QStringLiteral("open-early"))) << "the example charts are in the charts folder";
    drill->answer(0);
    EXPECT_EQ(history.CountAnswers(Scope{"open-early"}), 1);
    window->close();
    EXPECT_FALSE(drill->isVisible()) << "closing the main window closes the drill";
    window.reset();
    history.Close();
}

} // namespace
} // namespace tarvik
