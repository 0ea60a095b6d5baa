#include "FormTestSupport.h"
#include "support/CompanionLayout.h"
#include "support/ManualClock.h"
#include "forms/DailyChart.h"
#include "forms/HandAccuracyGrid.h"
#include "forms/MainWindow.h"
#include "forms/StartUp.h"
#include "forms/StatisticsWindow.h"
#include "history/History.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Combo.h"
#include "session/MemoryKeeper.h"
#include "trainer/HandKind.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace tarvik {
namespace {

using test::Card;
using test::ScriptedRandom;

// 2026-12-16 12:00 UTC.
constexpr std::int64_t kNow = 1797422400000;
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;

AnswerRecord Answer(std::int64_t atMs, const char *kind, int group, int answer, std::int64_t ms = 1500)
{
    const HandKind handKind = *HandKind::Parse(kind);
    AnswerRecord record;
    record.atMs = atMs;
    record.chartId = BuiltInCharts::HandGroupsId;
    record.chartFingerprint = BuiltInCharts::HandGroups().Fingerprint();
    record.hand = handKind.OrderedHands().front();
    record.truth = group;
    record.given = answer;
    record.truthLabel = std::to_string(group);
    record.givenLabel = std::to_string(answer);
    record.right = group == answer;
    record.answerMs = ms;
    record.filters = "uniform";
    return record;
}

// Clicks one button of the next message box that shows.
void AnswerNextMessageBox(QMessageBox::StandardButton button)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                box->button(button)->click();
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start(20);
}

// A history on a real file: an earlier run a week and a half ago, and this
// run's answers today.
//   this run:   AKs (group 1) right, right, answered 2;  72o (group 0) right;
//               QQ (group 1) answered 2
//   older run:  AKs answered 3 (ten days ago)
class StatisticsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(history.Open(File(), kNow - 10 * kDay), HistoryState::Ok);
        history.StartRun(kNow - 10 * kDay);
        ASSERT_TRUE(history.Record(Answer(kNow - 10 * kDay, "AKs", 1, 3)));
        history.Close();
        ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
        history.StartRun(kNow - 60000);
        for (const AnswerRecord &record :
             {Answer(kNow - 50000, "AKs", 1, 1, 1000), Answer(kNow - 40000, "AKs", 1, 1, 2000),
              Answer(kNow - 30000, "AKs", 1, 2, 3000), Answer(kNow - 20000, "72o", 0, 0),
              Answer(kNow - 10000, "QQ", 1, 2)})
            ASSERT_TRUE(history.Record(record));
        window = std::make_unique<StatisticsWindow>(history, nullptr);
        window->SetClock([] { return kNow; });
    }

    std::string File() const { return dir.filePath(QStringLiteral("history.sqlite3")).toStdString(); }

    QString Cell(int row, int column) const
    {
        const QTableWidgetItem *item = window->Ui().confusions->item(row, column);
        return item ? item->text() : QString();
    }

    QTemporaryDir dir;
    History history;
    std::unique_ptr<StatisticsWindow> window;
};

TEST_F(StatisticsWindowTest, HandsGridColoursEachKindByItsAccuracy)
{
    window->SetScope(StatisticsScope::ThisRun);
    const HandAccuracyGrid *grid = window->Ui().hands;
    const HandCell &aks = grid->Cell(0, 1); // suited: above the diagonal, on the Ace's row
    EXPECT_EQ(aks.kind, "AKs");
    EXPECT_EQ(aks.group, 1);
    ASSERT_TRUE(aks.accuracy.has_value());
    EXPECT_DOUBLE_EQ(*aks.accuracy, 2.0 / 3.0);
    EXPECT_TRUE(aks.toolTip.contains("3 answers: 2 right, 1 wrong")) << aks.toolTip.toStdString();
    EXPECT_TRUE(aks.toolTip.contains("Median time 2.0 s")) << aks.toolTip.toStdString();

    const HandCell &seventyTwo = grid->Cell(12, 7); // offsuit: below the diagonal, on the 2's row
    EXPECT_EQ(seventyTwo.kind, "72o");
    EXPECT_DOUBLE_EQ(seventyTwo.accuracy.value_or(-1), 1.0);
    EXPECT_DOUBLE_EQ(grid->Cell(2, 2).accuracy.value_or(-1), 0.0) << "QQ was answered wrong once";
    EXPECT_FALSE(grid->Cell(0, 0).accuracy.has_value()) << "AA was never answered";

    // What is painted: each cell's corner in its colour.
    const QImage painted = const_cast<HandAccuracyGrid *>(grid)->grab().toImage();
    auto corner = [&](int row, int column) {
        return painted.pixelColor(grid->CellRect(row, column).topLeft() + QPoint(3, 3));
    };
    EXPECT_EQ(corner(0, 1), AccuracyColor(2.0 / 3.0));
    EXPECT_EQ(corner(2, 2), AccuracyColor(0.0));
    EXPECT_EQ(corner(12, 7), AccuracyColor(1.0));
    EXPECT_EQ(corner(0, 0), QColor(NeverAnsweredColor));
}

TEST_F(StatisticsWindowTest, ScopeChooserNarrowsEveryView)
{
    struct Case {
        StatisticsScope scope;
        const char *aksRow; // confusion cell group 1 answered 3
        int groupOneAnswers;
    };
    for (const Case &c : {Case{StatisticsScope::ThisRun, "", 4}, Case{StatisticsScope::LastSevenDays, "", 4},
                          Case{StatisticsScope::AllTime, "1\n20 %", 5}}) {
        SCOPED_TRACE(int(c.scope));
        window->SetScope(c.scope);
        EXPECT_EQ(window->Ui().scopeChooser->currentIndex(), int(c.scope));
        EXPECT_EQ(Cell(1, 3), c.aksRow);
        EXPECT_EQ(window->Ui().groups->item(1, 0)->text(), QString::number(c.groupOneAnswers));
    }
}

TEST_F(StatisticsWindowTest, ConfusionsCountTrueByAnsweredGroupAndListTheirHands)
{
    window->SetScope(StatisticsScope::ThisRun);
    EXPECT_EQ(Cell(1, 1), "2\n50 %");
    EXPECT_EQ(Cell(1, 2), "2\n50 %");
    EXPECT_EQ(Cell(0, 0), "1\n100 %");
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_TRUE(window->Ui().confusions->item(1, 1)->font().bold()) << "the diagonal is marked";
    EXPECT_FALSE(window->Ui().confusions->item(1, 2)->font().bold());

    QTableWidget *table = window->Ui().confusions;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->Ui().tabs->setCurrentIndex(1);
    const QRect cell = table->visualItemRect(table->item(1, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QListWidget *kinds = window->Ui().confusionKinds;
    ASSERT_EQ(kinds->count(), 2);
    EXPECT_EQ(kinds->item(0)->text(), "AKs: 1");
    EXPECT_EQ(kinds->item(1)->text(), "QQ: 1");
}

TEST_F(StatisticsWindowTest, PerGroupAndPerDay)
{
    window->SetScope(StatisticsScope::AllTime);
    QTableWidget *groups = window->Ui().groups;
    EXPECT_EQ(groups->item(0, 0)->text(), "1");
    EXPECT_EQ(groups->item(0, 1)->text(), "100 %");
    EXPECT_EQ(groups->item(1, 0)->text(), "5");
    EXPECT_EQ(groups->item(1, 1)->text(), "40 %");
    EXPECT_EQ(groups->item(5, 0)->text(), "0");
    EXPECT_EQ(groups->item(5, 1)->text(), "") << "no rate without answers";

    auto *daily = qobject_cast<QChartView *>(window->Ui().daily);
    ASSERT_NE(daily, nullptr) << "the chart's plugin is built beside every test program";
    EXPECT_EQ(daily->objectName(), "DailyChart");
    EXPECT_EQ(daily->accessibleName(), "Answers and success per day");
    const auto series = daily->chart()->series();
    ASSERT_FALSE(series.isEmpty());
    auto *bars = qobject_cast<QBarSeries *>(series.front());
    ASSERT_NE(bars, nullptr);
    const QBarSet *answers = bars->barSets().front();
    ASSERT_EQ(answers->count(), StatisticsWindow::DaysShown);
    EXPECT_EQ(answers->at(StatisticsWindow::DaysShown - 1), 5) << "today";
    EXPECT_EQ(answers->at(StatisticsWindow::DaysShown - 11), 1) << "ten days ago";
    EXPECT_EQ(answers->sum(), 6);
}

// Without its plugin the chart's tab says why, and the rest of the window
// still works.
TEST_F(StatisticsWindowTest, WithoutItsPluginTheChartTabSaysWhyAndTheRestWorks)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QString notAPlugin = empty.filePath(QStringLiteral("libtarvik_daily_chart.so"));
    struct Case {
        const char *name;
        QString plugin;
        const char *reason;
    };
    const Case cases[] = {
        {"not_found", DailyChartPluginFor(dir.path()), "neither beside the program nor in ../lib/tarvik/plugins"},
        {"not_a_library", notAPlugin, "libtarvik_daily_chart.so"},
        // A sound Qt plugin, but of another interface.
        {"another_plugin",
         QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so"),
         "is not the chart's plugin"},
    };
    {
        QFile file(notAPlugin);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StatisticsWindow bare(history, nullptr, nullptr, c.plugin);
        bare.SetClock([] { return kNow; });
        bare.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
        auto *sentence = qobject_cast<QLabel *>(bare.Ui().daily);
        ASSERT_NE(sentence, nullptr);
        EXPECT_TRUE(sentence->text().startsWith("The chart cannot be shown: ")) << sentence->text().toStdString();
        EXPECT_TRUE(sentence->text().contains(c.reason)) << sentence->text().toStdString();
        EXPECT_EQ(bare.findChild<QWidget *>(QStringLiteral("DailyChart")), nullptr);
        bare.Ui().tabs->setCurrentWidget(sentence);
        EXPECT_TRUE(sentence->isVisible());

        bare.SetScope(StatisticsScope::ThisRun);
        EXPECT_EQ(bare.Ui().groups->item(1, 0)->text(), "4");
        EXPECT_TRUE(bare.Ui().hands->Cell(0, 1).accuracy.has_value());
    }
}

TEST_F(StatisticsWindowTest, TheChartShowsTheSuccessRateOfTheDaysWithAnswers)
{
    window->SetScope(StatisticsScope::AllTime);
    auto *daily = qobject_cast<QChartView *>(window->Ui().daily);
    ASSERT_NE(daily, nullptr);
    const auto series = daily->chart()->series();
    ASSERT_EQ(series.size(), 2);
    auto *success = qobject_cast<QLineSeries *>(series.back());
    ASSERT_NE(success, nullptr);
    const QList<QPointF> points = success->points();
    ASSERT_EQ(points.size(), 2) << "only the two days with answers";
    EXPECT_EQ(points[0], QPointF(StatisticsWindow::DaysShown - 11, 0)) << "ten days ago: AKs answered 3";
    EXPECT_EQ(points[1], QPointF(StatisticsWindow::DaysShown - 1, 60)) << "today: 3 of 5 right";

    // Refreshed in place: a narrower scope leaves only today.
    window->SetScope(StatisticsScope::ThisRun);
    const auto narrowed = qobject_cast<QLineSeries *>(daily->chart()->series().back());
    ASSERT_NE(narrowed, nullptr);
    EXPECT_EQ(narrowed->points(), QList<QPointF>{QPointF(StatisticsWindow::DaysShown - 1, 60)});
}

TEST(DailyChartPlugin, IsFoundBesideTheProgram)
{
    const QString plugin = DailyChartPlugin();
    ASSERT_FALSE(plugin.isEmpty()) << "the build puts the chart's plugin beside every test program";
    EXPECT_EQ(QFileInfo(plugin).absolutePath(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
}

TEST(DailyChartPlugin, IsFoundBesideTheProgramElseInItsLibFolder)
{
    tarvik::test::ExpectFoundBesideElseInstalled(&DailyChartPluginFor, QStringLiteral("libtarvik_daily_chart.so"),
                                                 QStringLiteral("../lib/tarvik/plugins"), false);
}

TEST_F(StatisticsWindowTest, ExportWritesTheAnswersInScopeAsCsv)
{
    window->SetScope(StatisticsScope::AllTime);
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(window->ExportTo(file));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 8) << "a header, six answers, and the empty rest after the last CRLF";
    EXPECT_TRUE(lines[1].contains("AKs"));
    EXPECT_TRUE(lines[6].contains("QQ"));
    EXPECT_TRUE(lines[0].endsWith('\r'));
}

TEST_F(StatisticsWindowTest, ClearAsksFirstThenEmptiesTheHistory)
{
    QSignalSpy cleared(window.get(), &StatisticsWindow::historyCleared);
    AnswerNextMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(window->ClearAfterAsking());
    EXPECT_EQ(history.CountAnswers(), 6);

    AnswerNextMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(window->ClearAfterAsking());
    EXPECT_EQ(history.CountAnswers(), 0);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(window->Ui().hands->Cell(0, 1).accuracy.has_value());
}

TEST(StatisticsWindowStatus, SaysInOneSentenceWhatHappenedToADamagedFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.sqlite3"));
    {
        std::ofstream garbage(file.toStdString(), std::ios::binary);
        garbage << std::string(4096, 'x');
    }
    History history;
    EXPECT_EQ(history.Open(file.toStdString(), kNow), HistoryState::CorruptMovedAside);
    StatisticsWindow window(history, nullptr);
    window.Refresh();
    const QString status = window.Ui().status->text();
    EXPECT_TRUE(status.contains("was damaged")) << status.toStdString();
    EXPECT_TRUE(status.contains(file)) << status.toStdString();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(history.MovedAsideTo().string())))
        << "the damaged file is kept";
}

// --- In the main window -----------------------------------------------------

class MainWindowHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences().SetDrillWeakHands(false);
        random.PushHand(Card(9, Spades), Card(9, Hearts)); // 99, group 3
        form = test::ShowMainWindow(random, clock);
    }

    std::string File() const { return dir.filePath(QStringLiteral("history.sqlite3")).toStdString(); }

    QTemporaryDir dir;
    ScriptedRandom random = ScriptedRandom::ThenSeeded(7);
    test::ManualClock clock{kNow};
    std::unique_ptr<MainWindow> form;
};

TEST_F(MainWindowHistoryTest, EveryScoredAnswerIsKeptAndShownAsItComes)
{
    EXPECT_FALSE(form->Ui().statisticsAction->isEnabled()) << "nothing to show before the history is open";
    History history;
    ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
    history.StartRun(kNow);
    form->SetHistory(&history);
    ASSERT_TRUE(form->Ui().statisticsAction->isEnabled());
    form->Ui().statisticsAction->trigger();
    StatisticsWindow *window = form->Statistics();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());

    random.PushHand(Card(13, Spades), Card(13, Hearts)); // KK next
    QTest::mouseClick(form->Ui().answerButtons[3], Qt::LeftButton); // 99 is group 3: right
    random.PushHand(Card(2, Spades), Card(2, Hearts));
    QTest::mouseClick(form->Ui().answerButtons[4], Qt::LeftButton); // KK is group 1: wrong
    form->Ui().checkGroupButton->click(); // a look-up is no answer
    EXPECT_EQ(history.CountAnswers(), 2);

    std::ostringstream csv;
    ASSERT_TRUE(history.ExportCsv(csv));
    EXPECT_NE(csv.str().find("99"), std::string::npos);
    EXPECT_NE(csv.str().find("pairs-only,uniform"), std::string::npos) << csv.str();

    QTRY_VERIFY(window->Ui().hands->Cell(1, 1).accuracy.has_value()); // KK
    EXPECT_DOUBLE_EQ(*window->Ui().hands->Cell(1, 1).accuracy, 0.0);
    EXPECT_DOUBLE_EQ(window->Ui().hands->Cell(5, 5).accuracy.value_or(-1), 1.0); // 99

    // Answers given while the window is closed show when it opens again.
    window->hide();
    random.PushHand(Card(3, Spades), Card(3, Hearts));
    QTest::mouseClick(form->Ui().answerButtons[8], Qt::LeftButton); // 22 is group 7: wrong
    form->Ui().statisticsAction->trigger();
    EXPECT_DOUBLE_EQ(window->Ui().hands->Cell(12, 12).accuracy.value_or(-1), 0.0); // 22
}

TEST_F(MainWindowHistoryTest, MemoryOfTheHandKindsIsRebuiltFromTheHistory)
{
    History history;
    ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
    history.StartRun(kNow);
    ASSERT_TRUE(history.Record(Answer(kNow - kDay, "T9s", 4, 4)));
    form->SetHistory(&history);
    const MemoryModel &memory = form->Session().Memory();
    EXPECT_TRUE(memory.State(*HandKind::Parse("T9s")).seen);
    EXPECT_FALSE(memory.State(*HandKind::Parse("AA")).seen);
}

TEST_F(MainWindowHistoryTest, DrillWeakHandsIsOffAtFirstShownWhenOnAndRemembered)
{
    QAction *drill = form->Ui().drillWeakHandsAction;
    EXPECT_FALSE(drill->isChecked());
    EXPECT_EQ(form->Core().Dealing(), DealingMode::Uniform);
    EXPECT_EQ(form->windowTitle(), "Tarvik");

    drill->trigger();
    EXPECT_EQ(form->Core().Dealing(), DealingMode::WeakHands);
    EXPECT_EQ(form->windowTitle(), "Tarvik (drilling weak hands)");

    test::TestMainWindow next(random, clock);
    EXPECT_TRUE(next.Ui().drillWeakHandsAction->isChecked()) << "a new run remembers the choice";
    EXPECT_EQ(next.Core().Dealing(), DealingMode::WeakHands);
    drill->trigger();
    EXPECT_EQ(form->windowTitle(), "Tarvik");
}

// Closing the window keeps the memory in the history file, the next start
// takes it from there, and clearing the history empties it.
TEST_F(MainWindowHistoryTest, TheMemoryIsKeptAtClosingRestoredAtTheNextStartAndClearedWithTheHistory)
{
    History history;
    ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
    history.StartRun(kNow);
    ASSERT_TRUE(history.Record(Answer(kNow - kDay, "T9s", 4, 4)));
    form->SetHistory(&history);
    random.PushHand(Card(13, Spades), Card(13, Hearts)); // KK next
    clock.Advance(2000);
    QTest::mouseClick(form->Ui().answerButtons[3], Qt::LeftButton); // 99 is group 3: right
    clock.Advance(3000);
    QTest::mouseClick(form->Ui().answerButtons[4], Qt::LeftButton); // KK is group 1: wrong
    form->close();

    const std::string memory = form->Session().Memory().Text();
    const std::optional<Snapshot> snapshot = history.LoadSnapshot(MemoryKeeper::SnapshotName(std::string(BuiltInCharts::HandGroupsId)));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->coversAnswers, 3);
    EXPECT_EQ(snapshot->data, memory);

    // A snapshot no rebuild would give shows where the next start took its memory from.
    MemoryModel marked;
    ASSERT_TRUE(marked.Restore(memory));
    marked.SetState(*HandKind::Parse("AA"), {true, 42, 5, kNow});
    ASSERT_TRUE(history.SaveSnapshot(MemoryKeeper::SnapshotName(std::string(BuiltInCharts::HandGroupsId)), {3, snapshot->coversMs, marked.Text()}));
    test::TestMainWindow next(random, clock);
    next.SetHistory(&history);
    EXPECT_EQ(next.Session().Memory().Text(), marked.Text());

    form->showStatistics();
    AnswerNextMessageBox(QMessageBox::Yes);
    ASSERT_TRUE(form->Statistics()->ClearAfterAsking());
    EXPECT_EQ(form->Session().Memory().Text(), MemoryModel().Text());
    EXPECT_EQ(history.LoadSnapshot(MemoryKeeper::SnapshotName(std::string(BuiltInCharts::HandGroupsId))), std::nullopt);
}

TEST_F(MainWindowHistoryTest, StatisticsTellWhenEachKindIsDue)
{
    History history;
    ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
    history.StartRun(kNow);
    ASSERT_TRUE(history.Record(Answer(kNow - 2 * kDay, "T9s", 4, 4)));
    form->SetHistory(&history);
    form->showStatistics();
    StatisticsWindow *window = form->Statistics();
    ASSERT_NE(window, nullptr);
    window->SetScope(StatisticsScope::AllTime);
    const QString tip = window->Ui().hands->Cell(4, 5).toolTip; // T9s
    EXPECT_TRUE(tip.contains("Recall now")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("due")) << tip.toStdString();
    EXPECT_FALSE(window->Ui().hands->Cell(0, 0).toolTip.contains("Recall")) << "AA was never seen";
}

// The player knows every pair but aces, kings and queens, which they always
// answer as group 2. Over the same number of answers, weak-hand dealing brings
// those three back far more often than uniform dealing does.
TEST_F(MainWindowHistoryTest, WeakHandsBringTheMissedKindsBackMoreOften)
{
    auto missedDeals = [this](bool weak) {
        clock.now = kNow;
        form->Ui().drillWeakHandsAction->setChecked(weak);
        int missed = 0;
        for (int i = 0; i < 260; ++i) {
            const PlayingCard card = form->Core().FirstCard();
            const bool weakKind = card.value == 1 || card.value == 13 || card.value == 12;
            missed += weakKind ? 1 : 0;
            clock.Advance(4000);
            const int group = *form->Core().Chart().PureAnswer(Combo::Of(form->Core().FirstCard(), form->Core().SecondCard()));
            form->Ui().answerButtons[std::size_t(weakKind ? 2 : group)]->click();
        }
        return missed;
    };
    const int uniform = missedDeals(false);
    form->Session().HistoryCleared();
    const int weak = missedDeals(true);
    std::printf("missed kinds dealt in 260 answers: uniform %d, weak hands %d (uniform expects 60)\n", uniform,
                weak);
    EXPECT_GT(weak, 2 * uniform) << "uniform " << uniform << ", weak hands " << weak;
}

struct HistoryFileCase {
    const char *name;
    QString named; // by --history; empty when not given
    const char *environment;
    QString expected;
};

TEST(HistoryFile, CommandLineThenEnvironmentThenDataFolder)
{
    qunsetenv("TARVIK_HISTORY");
    const QString defaultFile = HistoryFile(QString());
    EXPECT_TRUE(defaultFile.endsWith("/tarvik/history.sqlite3")) << defaultFile.toStdString();
    const HistoryFileCase cases[] = {
        {"option", "/tmp/a.sqlite3", nullptr, "/tmp/a.sqlite3"},
        {"environment", QString(), "/tmp/c.sqlite3", "/tmp/c.sqlite3"},
        {"option_beats_environment", "/tmp/d.sqlite3", "/tmp/c.sqlite3", "/tmp/d.sqlite3"},
        {"neither", QString(), nullptr, defaultFile},
    };
    for (const HistoryFileCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.environment)
            qputenv("TARVIK_HISTORY", c.environment);
        else
            qunsetenv("TARVIK_HISTORY");
        EXPECT_EQ(HistoryFile(c.named), c.expected);
    }
    qunsetenv("TARVIK_HISTORY");
}

} // namespace
} // namespace tarvik
