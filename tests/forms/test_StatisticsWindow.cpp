/*
 * Fills real history files with answers at fixed times, opens the statistics window on them and
 * compares the cells, colours, tool tips, chart points and exported lines with values worked out
 * by hand. The first fixture holds answers to the built-in hand groups alone, the second mixes
 * three charts, and the last drives the main window, whose clicks write the history that the
 * statistics then show. Time comes from a fixed or hand-moved clock, so a scope such as the last
 * seven days covers the same answers on any date. A history has to be opened before a run is
 * started or an answer recorded, and earlier runs are made by closing the file and opening it
 * again.
 */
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
#include <QDate>
#include <QDateTime>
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
#include <QTime>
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

// Derives labels and verdict from the two group numbers, so a record cannot contradict itself; the
// time taken can be set because the median is tested. The kind must be a valid name, as the parse
// result is dereferenced unchecked.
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
    // A message box runs its own event loop and blocks the code that opened it, so the click has
    // to come from a timer started beforehand. Call this right before the action that asks; a
    // timer that finds no box goes on polling and would answer a later one.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                // The box must offer the button asked for, since the pointer is used unchecked.
                // The timer then disposes of itself, so one call answers one box.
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
    // Closing and reopening the file between the two StartRun calls imitates two starts of the
    // program, which is what separates "this run" from the earlier one.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(history.Open(File(), kNow - 10 * kDay), HistoryState::Ok);
        history.StartRun(kNow - 10 * kDay);
        ASSERT_TRUE(history.Record(Answer(kNow - 10 * kDay, "AKs", 1, 3)));
        history.Close();
        ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
        history.StartRun(kNow - 60000);
        // The three AKs answers take 1, 2 and 3 seconds, which gives that kind a median of exactly
        // 2.0 s; the other two keep the default 1.5 s.
        for (const AnswerRecord &record :
             {Answer(kNow - 50000, "AKs", 1, 1, 1000), Answer(kNow - 40000, "AKs", 1, 1, 2000),
              Answer(kNow - 30000, "AKs", 1, 2, 3000), Answer(kNow - 20000, "72o", 0, 0),
              Answer(kNow - 10000, "QQ", 1, 2)})
            ASSERT_TRUE(history.Record(record));
        window = std::make_unique<StatisticsWindow>(history, nullptr);
        window->SetClock([] { return kNow; });
    }

    std::string File() const { return dir.filePath(QStringLiteral("history.sqlite3")).toStdString(); }

    // A cell without an item and a cell with an empty item both read as "", so the cases need not
    // care how the table leaves a pair blank.
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem *item = window->Ui().confusions->item(row, column);
        return item ? item->text() : QString();
    }

    // Destroyed in reverse order: the window first, then the history it refers to, and last the
    // folder that holds the file.
    QTemporaryDir dir;
    History history;
    std::unique_ptr<StatisticsWindow> window;
};

TEST_F(StatisticsWindowTest, HandsGridColoursEachKindByItsAccuracy)
{
    window->SetScope(StatisticsScope::ThisRun);
    const HandAccuracyGrid *grid = window->Ui().hands;
    // Rows and columns count ranks from the Ace at 0 down to the 2 at 12, so row 0, column 1 is
    // Ace with King.
    const HandCell &aks = grid->Cell(0, 1); // suited: above the diagonal, on the Ace's row
    EXPECT_EQ(aks.kind, "AKs");
    EXPECT_EQ(aks.group, 1);
    ASSERT_TRUE(aks.accuracy.has_value());
    EXPECT_DOUBLE_EQ(*aks.accuracy, 2.0 / 3.0);
    EXPECT_TRUE(aks.toolTip.contains("3 answers: 2 right, 1 wrong")) << aks.toolTip.toStdString();
    EXPECT_TRUE(aks.toolTip.contains("Median time 2.0 s")) << aks.toolTip.toStdString();

    const HandCell &seventyTwo = grid->Cell(12, 7); // offsuit: below the diagonal, on the 2's row
    EXPECT_EQ(seventyTwo.kind, "72o");
    // With -1 for "no accuracy", an unanswered cell fails the comparison with a plain number
    // instead of dereferencing an empty optional.
    EXPECT_DOUBLE_EQ(seventyTwo.accuracy.value_or(-1), 1.0);
    EXPECT_DOUBLE_EQ(grid->Cell(2, 2).accuracy.value_or(-1), 0.0) << "QQ was answered wrong once";
    EXPECT_FALSE(grid->Cell(0, 0).accuracy.has_value()) << "AA was never answered";

    // What is painted: each cell's corner in its colour, the legend's "blue:
    // mostly wrong" and "yellow: mostly right" as the scale's ends are (the
    // cividis scale's), and two thirds right between its grey and its yellow.
    const QImage painted = const_cast<HandAccuracyGrid *>(grid)->grab().toImage();
    // Samples three pixels in from the cell's top left corner, where the accuracy's fill is
    // expected.
    auto corner = [&](int row, int column) {
        return painted.pixelColor(grid->CellRect(row, column).topLeft() + QPoint(3, 3));
    };
    // Worked for red: 0x7C is 124 and 0xBC is 188; two thirds of the 64 between them is 42.7,
    // which gives 167. Green goes from 123 up to 158 and blue from 120 down to 114 in the same
    // way.
    EXPECT_EQ(corner(0, 1), QColor(167, 158, 114)) << "two thirds of the way from 0x7C7B78 to 0xBCAF6F";
    EXPECT_EQ(corner(2, 2), QColor(0x00, 0x22, 0x4E)) << "all wrong: dark blue";
    EXPECT_EQ(corner(12, 7), QColor(0xFE, 0xE8, 0x38)) << "all right: yellow";
    EXPECT_EQ(corner(0, 0), QColor(0xD9, 0xD9, 0xD9)) << "never answered: light grey";
}

TEST_F(StatisticsWindowTest, ScopeChooserNarrowsEveryView)
{
    struct Case {
        StatisticsScope scope;
        const char *aksRow; // confusion cell group 1 answered 3
        int groupOneAnswers;
    };
    // This run has four answers in group 1, three for AKs and one for QQ. The one from ten days
    // ago lies outside seven days too, so only the whole history shows a fifth, and it is 1 of 5,
    // or 20 %, in the column for 3.
    for (const Case &c : {Case{StatisticsScope::ThisRun, "", 4}, Case{StatisticsScope::LastSevenDays, "", 4},
                          Case{StatisticsScope::AllTime, "1\n20 %", 5}}) {
        SCOPED_TRACE(int(c.scope));
        window->SetScope(c.scope);
        // The scope's number doubles as its position in the chooser, so the enumeration and the
        // entries have to stay in the same order.
        EXPECT_EQ(window->Ui().scopeChooser->currentIndex(), int(c.scope));
        EXPECT_EQ(Cell(1, 3), c.aksRow);
        EXPECT_EQ(window->Ui().groups->item(1, 0)->text(), QString::number(c.groupOneAnswers));
    }
}

TEST_F(StatisticsWindowTest, ConfusionsCountTrueByAnsweredGroupAndListTheirHands)
{
    window->SetScope(StatisticsScope::ThisRun);
    // Percentages are taken over the row, the true group: of the four group 1 answers two were
    // right and two were given as 2, so both cells say 50 %.
    EXPECT_EQ(Cell(1, 1), "2\n50 %");
    EXPECT_EQ(Cell(1, 2), "2\n50 %");
    EXPECT_EQ(Cell(0, 0), "1\n100 %");
    // A pair that never occurred stays blank rather than showing a zero.
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_TRUE(window->Ui().confusions->item(1, 1)->font().bold()) << "the diagonal is marked";
    EXPECT_FALSE(window->Ui().confusions->item(1, 2)->font().bold());

    QTableWidget *table = window->Ui().confusions;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The confusions have to be the second tab. The table must be on the screen before its cell's
    // rectangle is taken and clicked.
    window->Ui().tabs->setCurrentIndex(1);
    const QRect cell = table->visualItemRect(table->item(1, 2));
    // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
    // to the table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QListWidget *kinds = window->Ui().confusionKinds;
    // The two answers counted in this cell are one AKs and one QQ; the two AKs answered right
    // belong to the diagonal and must not be listed.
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
    // Five answers over both runs, four for AKs and one for QQ, of which two AKs were right: 2 of
    // 5 is 40 %.
    EXPECT_EQ(groups->item(1, 0)->text(), "5");
    EXPECT_EQ(groups->item(1, 1)->text(), "40 %");
    EXPECT_EQ(groups->item(5, 0)->text(), "0");
    EXPECT_EQ(groups->item(5, 1)->text(), "") << "no rate without answers";

    // The window holds its chart as a plain widget that is either the chart or a sentence saying
    // why there is none, so the cast doubles as the check that the plugin was loaded.
    auto *daily = qobject_cast<QChartView *>(window->Ui().daily);
    ASSERT_NE(daily, nullptr) << "the chart's plugin is built beside every test program";
    EXPECT_EQ(daily->objectName(), "DailyChart");
    EXPECT_EQ(daily->accessibleName(), "Answers and success per day");
    const auto series = daily->chart()->series();
    ASSERT_FALSE(series.isEmpty());
    auto *bars = qobject_cast<QBarSeries *>(series.front());
    ASSERT_NE(bars, nullptr);
    const QBarSet *answers = bars->barSets().front();
    // One bar per day shown, the last being today at index DaysShown - 1; ten days ago is
    // therefore DaysShown - 11. The sum of 6 proves that no other day has a bar.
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
    // Three ways to fail, each with its own reason: a folder without the plugin, a file of the
    // right name that is no library, and a library that loads but offers another interface.
    const Case cases[] = {
        {"not_found", DailyChartPluginFor(dir.path()), "neither beside the program nor in ../lib/tarvik/plugins"},
        {"not_a_library", notAPlugin, "libtarvik_daily_chart.so"},
        // A sound Qt plugin, but of another interface.
        {"another_plugin",
         QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so"),
         "is not the chart's plugin"},
    };
    {
        // The inner block closes the file, so its text is on the disk before a window tries to
        // load it.
        QFile file(notAPlugin);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The plugin's path is handed in, which lets each case fail in its own way although a
        // working plugin lies beside the test program.
        StatisticsWindow bare(history, nullptr, nullptr, c.plugin);
        bare.SetClock([] { return kNow; });
        bare.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
        // The label takes the chart's place as the tab's page, which is why it can be made the
        // current widget below.
        auto *sentence = qobject_cast<QLabel *>(bare.Ui().daily);
        ASSERT_NE(sentence, nullptr);
        EXPECT_TRUE(sentence->text().startsWith("The chart cannot be shown: ")) << sentence->text().toStdString();
        EXPECT_TRUE(sentence->text().contains(c.reason)) << sentence->text().toStdString();
        EXPECT_EQ(bare.findChild<QWidget *>(QStringLiteral("DailyChart")), nullptr);
        bare.Ui().tabs->setCurrentWidget(sentence);
        EXPECT_TRUE(sentence->isVisible());

        // Changing the scope refreshes the views, so this also shows that a refresh copes with a
        // label where the chart would be.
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
    // The order matters to whoever reads the chart: the bars of answers come first, the line of
    // success rates last.
    ASSERT_EQ(series.size(), 2);
    auto *success = qobject_cast<QLineSeries *>(series.back());
    ASSERT_NE(success, nullptr);
    const QList<QPointF> points = success->points();
    // A day without answers gets no point. A zero there would look like a day on which everything
    // was wrong.
    ASSERT_EQ(points.size(), 2) << "only the two days with answers";
    EXPECT_EQ(points[0], QPointF(StatisticsWindow::DaysShown - 11, 0)) << "ten days ago: AKs answered 3";
    // x is the day's bar index and y the rate in per cent. Today two AKs and the 72o were right
    // out of five, hence 60.
    EXPECT_EQ(points[1], QPointF(StatisticsWindow::DaysShown - 1, 60)) << "today: 3 of 5 right";

    // Refreshed in place: a narrower scope leaves only today.
    window->SetScope(StatisticsScope::ThisRun);
    // The series are asked for again after the refresh, while the chart view found before it is
    // kept: the view has to survive a change of scope.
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
    // The lookup itself is passed to the shared check, together with the library's file name and
    // the folder, relative to the program's, where an installed copy lies.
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
    // Splitting at each line feed leaves an empty piece after the last one: 1 header + 6 answers +
    // 1 rest = 8.
    ASSERT_EQ(lines.size(), 8) << "a header, six answers, and the empty rest after the last CRLF";
    // The first and the last row show the order in time: the AKs from ten days ago leads and the
    // QQ given last ends the file.
    EXPECT_TRUE(lines[1].contains("AKs"));
    EXPECT_TRUE(lines[6].contains("QQ"));
    // The split removes the line feed only, so a carriage return left at the end proves that lines
    // end in CRLF.
    EXPECT_TRUE(lines[0].endsWith('\r'));
}

TEST_F(StatisticsWindowTest, ClearAsksFirstThenEmptiesTheHistory)
{
    // The spy watches both attempts. Its final count of 1 therefore also says that the cancelled
    // one sent no signal.
    QSignalSpy cleared(window.get(), &StatisticsWindow::historyCleared);
    AnswerNextMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(window->ClearAfterAsking());
    EXPECT_EQ(history.CountAnswers(), 6);

    AnswerNextMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(window->ClearAfterAsking());
    EXPECT_EQ(history.CountAnswers(), 0);
    EXPECT_EQ(cleared.count(), 1);
    // No Refresh is called here: clearing has to update the views by itself.
    EXPECT_FALSE(window->Ui().hands->Cell(0, 1).accuracy.has_value());
}

TEST(StatisticsWindowStatus, SaysInOneSentenceWhatHappenedToADamagedFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.sqlite3"));
    {
        // The block closes the stream before the history opens the file. A run of x's does not
        // begin with SQLite's header, so it cannot be taken for a database.
        std::ofstream garbage(file.toStdString(), std::ios::binary);
        garbage << std::string(4096, 'x');
    }
    History history;
    // Opening still succeeds in its way: the unreadable file is moved aside and reported through
    // the state, and the window can then be built on this history.
    EXPECT_EQ(history.Open(file.toStdString(), kNow), HistoryState::CorruptMovedAside);
    StatisticsWindow window(history, nullptr);
    window.Refresh();
    const QString status = window.Ui().status->text();
    EXPECT_TRUE(status.contains("was damaged")) << status.toStdString();
    EXPECT_TRUE(status.contains(file)) << status.toStdString();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(history.MovedAsideTo().string())))
        << "the damaged file is kept";
}

// --- One chart at a time ----------------------------------------------------

constexpr std::int64_t kHour = 60LL * 60 * 1000;

// A chart of two answers: AA, KK and AKs raise, every other hand folds.
HandChart OpenTestChart()
{
    // The final 1 is the index of Fold, the answer of each hand not set below; the 0 given to
    // SetAnswer is Raise. The colours reappear in the swatches and the grid's foot.
    HandChart chart("open-test", "Open test", {{"Raise", "r", 0xC0392B}, {"Fold", "f", 0x7F8C8D}}, 1);
    for (const char *kind : {"AA", "KK", "AKs"})
        chart.SetAnswer(*HandKind::Parse(kind), 0);
    return chart;
}

// An answer of any chart, by its labels.
AnswerRecord ChartAnswerOf(std::int64_t atMs, const std::string &chartId, const char *kind,
                           const std::string &truthLabel, const std::string &givenLabel)
{
    // The numbers passed on serve only to have the verdict worked out; the labels are replaced
    // afterwards. Fold answered Raise becomes truth 0, given 1 and wrong, so a truth of 0 here
    // does not mean the chart's first answer, and the views have to go by the labels.
    AnswerRecord record = Answer(atMs, kind, 0, truthLabel == givenLabel ? 0 : 1);
    record.chartId = chartId;
    // Answers of the open-test chart carry its real fingerprint; those of a chart without a file
    // get a fixed text, as there is nothing to compute one from.
    record.chartFingerprint = chartId == "open-test" ? OpenTestChart().Fingerprint() : "0123456789abcdef";
    record.truthLabel = truthLabel;
    record.givenLabel = givenLabel;
    return record;
}

// Three charts' answers in one history on a real file: the hand groups',
// the "open-test" chart's, and those of a chart whose file is gone, whose
// id and labels a spreadsheet would take for formulas.
//   earlier run (ten days ago)  open-test: AA Raise answered Fold
//   this run  hand groups: AKs (1) right; KK under a group this Tarvik does
//                 not know ("12"), right
//             open-test: AA Raise right; KK Raise answered Fold; 72o Fold
//                 answered Raise, then right; T9o Fold answered Raise; AKs
//                 Raise right; J8s under an answer the chart no longer has
//                 ("Limp") answered Fold
//             =gone(): QQ "+Limp" answered Fold
class ChartStatisticsTest : public ::testing::Test {
protected:
    // The one answer of the earlier run is wrong, and this run's answer to the same AA is right,
    // so a view that mixes up the scopes shows a different rate.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(history.Open(File(), kNow - 10 * kDay), HistoryState::Ok);
        history.StartRun(kNow - 10 * kDay);
        ASSERT_TRUE(history.Record(ChartAnswerOf(kNow - 10 * kDay, "open-test", "AA", "Raise", "Fold")));
        history.Close();
        ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
        history.StartRun(kNow - 60000);
        // The hand groups have rows for 0 to 8 only, so 12 fits none of them although the kind
        // itself is known.
        AnswerRecord unknownGroup = Answer(kNow - 54000, "KK", 12, 12);
        for (const AnswerRecord &record : {
                 Answer(kNow - 55000, "AKs", 1, 1),
                 unknownGroup,
                 ChartAnswerOf(kNow - 50000, "open-test", "AA", "Raise", "Raise"),
                 ChartAnswerOf(kNow - 45000, "open-test", "KK", "Raise", "Fold"),
                 ChartAnswerOf(kNow - 40000, "open-test", "72o", "Fold", "Raise"),
                 ChartAnswerOf(kNow - 35000, "open-test", "72o", "Fold", "Fold"),
                 ChartAnswerOf(kNow - 30000, "open-test", "T9o", "Fold", "Raise"),
                 ChartAnswerOf(kNow - 25000, "open-test", "AKs", "Raise", "Raise"),
                 ChartAnswerOf(kNow - 20000, "open-test", "J8s", "Limp", "Fold"),
                 ChartAnswerOf(kNow - 15000, "=gone()", "QQ", "+Limp", "Fold"),
             })
            ASSERT_TRUE(history.Record(record));
        window = std::make_unique<StatisticsWindow>(history, nullptr);
        window->SetClock([] { return kNow; });
        // Only the open-test chart is handed over. The hand groups are built in, and "=gone()" is
        // left out so that the window has to find it in the answers alone.
        window->SetCharts({OpenTestChart()});
    }

    std::string File() const { return dir.filePath(QStringLiteral("history.sqlite3")).toStdString(); }

    QString Cell(int row, int column) const
    {
        const QTableWidgetItem *item = window->Ui().confusions->item(row, column);
        return item ? item->text() : QString();
    }

    // Reads each row's header unchecked, so the table must have given every row a header item.
    QStringList Headers(QTableWidget *table) const
    {
        QStringList labels;
        for (int row = 0; row < table->rowCount(); ++row)
            labels << table->verticalHeaderItem(row)->text();
        return labels;
    }

    // Asks for the tab's own visibility and not the page's, so it works before the window is shown
    // and whichever tab is in front.
    bool LooseTightShown() const
    {
        return window->Ui().tabs->isTabVisible(window->Ui().tabs->indexOf(window->Ui().looseTightPage));
    }

    QTemporaryDir dir;
    History history;
    std::unique_ptr<StatisticsWindow> window;
};

TEST_F(ChartStatisticsTest, TheChooserOffersEveryChartThoseWithoutAFileByTheirId)
{
    QComboBox *chooser = window->Ui().chartChooser;
    ASSERT_EQ(chooser->count(), 3);
    const QStringList texts = {chooser->itemText(0), chooser->itemText(1), chooser->itemText(2)};
    EXPECT_EQ(texts, (QStringList{"Hand groups", "Open test", "=gone() (no chart file)"}));
    // The id travels as the entry's data, apart from the text shown; choosing a chart must not
    // depend on the wording.
    EXPECT_EQ(chooser->itemData(1).toString(), "open-test");
    EXPECT_EQ(chooser->itemData(2).toString(), "=gone()");
    auto *caption = window->findChild<QLabel *>(QStringLiteral("ChartCaption"));
    ASSERT_NE(caption, nullptr);
    // The ampersand marks the caption's shortcut letter; being the chooser's buddy, the caption
    // passes the focus on to it.
    EXPECT_EQ(caption->text(), "Ch&art:");
    EXPECT_EQ(caption->buddy(), chooser);

    EXPECT_EQ(window->CurrentChart(), BuiltInCharts::HandGroupsId) << "the hand groups first";
    // An id that is neither a known chart nor in the history is refused, and the choice made
    // before stays in force.
    EXPECT_FALSE(window->SetChart("never-answered"));
    EXPECT_EQ(window->CurrentChart(), BuiltInCharts::HandGroupsId);

    // Chosen as a person does: the whole window follows.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    chooser->setFocus();
    // One step down from the hand groups at index 0 reaches the open-test chart at index 1.
    QTest::keyClick(chooser, Qt::Key_Down);
    EXPECT_EQ(window->CurrentChart(), "open-test");
    // "Limp" is not among the chart's answers. It comes from the J8s record and is put after the
    // chart's own.
    EXPECT_EQ(Headers(window->Ui().groups), (QStringList{"Raise", "Fold", "Limp"}));
}

// The hand groups show what they always have: none of the other charts'
// answers, no group this Tarvik does not know, no fold view.
TEST_F(ChartStatisticsTest, TheHandGroupsShowTheirOwnAnswersAlone)
{
    window->SetScope(StatisticsScope::ThisRun);
    EXPECT_EQ(window->Ui().groups->rowCount(), 9);
    EXPECT_EQ(window->Ui().confusions->columnCount(), 9);
    // Only the AKs is counted: the KK is filed under 12, and the AA and KK of the open-test chart
    // belong elsewhere.
    EXPECT_EQ(window->Ui().groups->item(1, 0)->text(), "1");
    EXPECT_EQ(Cell(1, 1), "1\n100 %");
    EXPECT_FALSE(window->Ui().hands->Cell(0, 0).accuracy.has_value()) << "AA: open-test's answers only";
    EXPECT_DOUBLE_EQ(window->Ui().hands->Cell(1, 1).accuracy.value_or(-1), 1.0)
        << "KK under group 12: a known kind, counted with the hands alone";
    // Neither the unknown group nor the 72o answers of the other chart may be lumped into group 0.
    EXPECT_EQ(window->Ui().groups->item(0, 0)->text(), "0");
    // For the hand groups a cell carries its group's number and leaves the answer's label empty;
    // for another chart the label is filled in.
    EXPECT_EQ(window->Ui().hands->Cell(0, 1).group, 1);
    EXPECT_TRUE(window->Ui().hands->Cell(0, 1).answer.isEmpty());
    EXPECT_FALSE(LooseTightShown());
    EXPECT_EQ(window->Ui().tabs->tabText(window->Ui().tabs->indexOf(window->Ui().groups)), "&Per group");
}

TEST_F(ChartStatisticsTest, EachViewShowsTheChosenChartsAnswersLabelsAndColours)
{
    ASSERT_TRUE(window->SetChart("open-test"));
    window->SetScope(StatisticsScope::ThisRun);

    // Confusions: the chart's answers in its order, then the one it lost.
    QTableWidget *confusions = window->Ui().confusions;
    ASSERT_EQ(confusions->rowCount(), 3);
    ASSERT_EQ(confusions->columnCount(), 3);
    EXPECT_EQ(Headers(confusions), (QStringList{"Raise", "Fold", "Limp"}));
    EXPECT_EQ(confusions->horizontalHeaderItem(1)->text(), "Fold");
    // Where the chart raises there are three answers this run: AA and AKs right, KK folded. That
    // makes 2 of 3, or 67 %, on the diagonal and 33 % beside it.
    EXPECT_EQ(Cell(0, 0), "2\n67 %");
    EXPECT_EQ(Cell(0, 1), "1\n33 %");
    // Where it folds there are three as well: 72o and T9o answered Raise, and 72o once right.
    EXPECT_EQ(Cell(1, 0), "2\n67 %");
    EXPECT_EQ(Cell(1, 1), "1\n33 %");
    // The lost answer's row is counted like the others; its single record was answered Fold, hence
    // 100 % off the diagonal.
    EXPECT_EQ(Cell(2, 1), "1\n100 %");
    EXPECT_EQ(confusions->item(1, 0)->toolTip(), "Fold answered as Raise");
    // Each answer's swatch in the chart's own colour; the lost one grey.
    auto swatch = [&](int row) {
        // Pixel 6, 6 is the middle of the 12 by 12 swatch, clear of any edge.
        return confusions->verticalHeaderItem(row)->icon().pixmap(12, 12).toImage().pixelColor(6, 6);
    };
    EXPECT_EQ(swatch(0), QColor(0xC0, 0x39, 0x2B));
    EXPECT_EQ(swatch(1), QColor(0x7F, 0x8C, 0x8D));
    EXPECT_EQ(swatch(2), QColor(0xB8, 0xB8, 0xB8));

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->Ui().tabs->setCurrentIndex(1);
    QTest::mouseClick(confusions->viewport(), Qt::LeftButton, {},
                      confusions->visualItemRect(confusions->item(1, 0)).center());
    QListWidget *kinds = window->Ui().confusionKinds;
    // 72o was answered twice, but only the time it was raised belongs to this cell, so its count
    // is 1.
    ASSERT_EQ(kinds->count(), 2);
    EXPECT_EQ(kinds->item(0)->text(), "72o: 1");
    EXPECT_EQ(kinds->item(1)->text(), "T9o: 1");

    // Per answer.
    QTableWidget *groups = window->Ui().groups;
    EXPECT_EQ(window->Ui().tabs->tabText(window->Ui().tabs->indexOf(groups)), "&Per answer");
    EXPECT_EQ(groups->item(0, 0)->text(), "3");
    EXPECT_EQ(groups->item(0, 1)->text(), "67 %");
    EXPECT_EQ(groups->item(1, 0)->text(), "3");
    EXPECT_EQ(groups->item(1, 1)->text(), "33 %");
    EXPECT_EQ(groups->item(2, 0)->text(), "1");

    // Hands: the chart's answer under each kind, its colour along the foot.
    const HandAccuracyGrid *grid = window->Ui().hands;
    EXPECT_EQ(grid->Cell(0, 0).answer, "Raise");
    // With the earlier run counted in, AA would stand at 0.5, one wrong and one right.
    EXPECT_DOUBLE_EQ(grid->Cell(0, 0).accuracy.value_or(-1), 1.0) << "AA: this run's answer alone";
    EXPECT_DOUBLE_EQ(grid->Cell(12, 7).accuracy.value_or(-1), 0.5) << "72o";
    EXPECT_EQ(grid->Cell(12, 7).answer, "Fold");
    EXPECT_FALSE(grid->Cell(2, 2).accuracy.has_value()) << "QQ: the gone chart's answer";
    EXPECT_TRUE(grid->Cell(0, 0).toolTip.startsWith("AA: Raise\n1 answers")) << grid->Cell(0, 0).toolTip.toStdString();
    EXPECT_FALSE(grid->Cell(0, 0).toolTip.contains("group"));
    const QImage painted = const_cast<HandAccuracyGrid *>(grid)->grab().toImage();
    auto foot = [&](int row, int column) {
        // Two pixels above the cell's bottom edge, where the strip in the answer's colour runs;
        // the corner checked further down lies outside that strip.
        return painted.pixelColor(grid->CellRect(row, column).bottomLeft() + QPoint(3, -2));
    };
    EXPECT_EQ(foot(0, 0), QColor(0xC0, 0x39, 0x2B)) << "AA raises";
    EXPECT_EQ(foot(12, 7), QColor(0x7F, 0x8C, 0x8D)) << "72o folds";
    EXPECT_EQ(painted.pixelColor(grid->CellRect(0, 0).topLeft() + QPoint(3, 3)), QColor(0xFE, 0xE8, 0x38))
        << "the accuracy still fills the cell";

    // Over time: the chart's answers of the run, all today.
    auto *daily = qobject_cast<QChartView *>(window->Ui().daily);
    ASSERT_NE(daily, nullptr);
    auto *bars = qobject_cast<QBarSeries *>(daily->chart()->series().front());
    ASSERT_NE(bars, nullptr);
    // Ten answers were recorded in this run, but one belongs to "=gone()" and two to the hand
    // groups, which leaves seven.
    EXPECT_EQ(bars->barSets().front()->at(StatisticsWindow::DaysShown - 1), 7);
    EXPECT_EQ(bars->barSets().front()->sum(), 7);
}

TEST_F(ChartStatisticsTest, TooTightAndTooLooseByHandKind)
{
    ASSERT_TRUE(window->SetChart("open-test"));
    // A blank stands for a kind without slips in that direction. "1 of 2" reads one slip in two
    // answers to that kind.
    struct Row {
        const char *kind, *tight, *loose;
    };
    // Any answer not labelled Fold counts as playing, so "Limp" does too. This run that gives AA,
    // KK, AKs and J8s, two of them folded: 50 %. The earlier AA folded makes it 3 of 5 over all
    // time. AKs has no slip and gets no row.
    const struct {
        StatisticsScope scope;
        const char *summary;
        std::vector<Row> rows; // the most slips first, then in the kinds' order
    } cases[] = {
        {StatisticsScope::ThisRun,
         "Too tight: folded 2 of 4 answers where the chart plays (50 %).\n"
         "Too loose: played 2 of 3 answers where the chart folds (67 %).",
         {{"KK", "1 of 1", ""}, {"J8s", "1 of 1", ""}, {"T9o", "", "1 of 1"}, {"72o", "", "1 of 2"}}},
        {StatisticsScope::AllTime,
         "Too tight: folded 3 of 5 answers where the chart plays (60 %).\n"
         "Too loose: played 2 of 3 answers where the chart folds (67 %).",
         {{"AA", "1 of 2", ""}, {"KK", "1 of 1", ""}, {"J8s", "1 of 1", ""}, {"T9o", "", "1 of 1"},
          {"72o", "", "1 of 2"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.scope));
        window->SetScope(c.scope);
        EXPECT_TRUE(LooseTightShown());
        EXPECT_EQ(window->Ui().looseTightSummary->text(), c.summary);
        QTableWidget *table = window->Ui().looseTight;
        // The row count is asserted before the loop, because the loop uses it to index the
        // expected rows.
        ASSERT_EQ(table->rowCount(), int(c.rows.size()));
        for (int row = 0; row < table->rowCount(); ++row) {
            const Row &expected = c.rows[std::size_t(row)];
            EXPECT_EQ(table->item(row, 0)->text(), expected.kind) << row;
            EXPECT_EQ(table->item(row, 1)->text(), expected.tight) << row;
            EXPECT_EQ(table->item(row, 2)->text(), expected.loose) << row;
        }
    }
}

// A chart whose file is gone is shown from the labels its answers carry.
TEST_F(ChartStatisticsTest, AChartWithoutItsFileIsShownFromItsLabels)
{
    ASSERT_TRUE(window->SetChart("=gone()"));
    EXPECT_EQ(window->Ui().chartChooser->currentText(), "=gone() (no chart file)");
    // The axis is gathered from both sides of the answers: "+Limp" occurs only as the truth and
    // "Fold" only as the answer given.
    EXPECT_EQ(Headers(window->Ui().confusions), (QStringList{"+Limp", "Fold"}));
    EXPECT_EQ(Cell(0, 1), "1\n100 %");
    // The single "+Limp" was answered Fold, so none of one is right. A rate of 0 % is shown
    // because there is an answer; without any the cell would be blank.
    EXPECT_EQ(window->Ui().groups->item(0, 1)->text(), "0 %");
    EXPECT_DOUBLE_EQ(window->Ui().hands->Cell(2, 2).accuracy.value_or(-1), 0.0);
    EXPECT_TRUE(window->Ui().hands->Cell(2, 2).answer.isEmpty()) << "no chart to say what QQ should be";
    EXPECT_TRUE(LooseTightShown()) << "its answers carry a Fold";
    EXPECT_EQ(window->Ui().looseTightSummary->text(),
              "Too tight: folded 1 of 1 answers where the chart plays (100 %).\n"
              "Too loose: no answers where the chart folds.");

    // Once its answers are gone too, so is the chart, and the window goes
    // back to the hand groups.
    ASSERT_TRUE(history.Clear());
    // The history was emptied behind the window's back, so the window has to be told to look
    // again.
    window->Refresh();
    EXPECT_EQ(window->CurrentChart(), BuiltInCharts::HandGroupsId);
    // The hand groups and the open-test chart stay on offer without answers, the one being built
    // in and the other having been handed over; a chart known only from its answers does not.
    EXPECT_EQ(window->Ui().chartChooser->count(), 2);
    EXPECT_FALSE(LooseTightShown());
}

// The export writes what the window shows: the chart and the scope chosen;
// a chart's id and labels that look like formulas go out as text.
TEST_F(ChartStatisticsTest, ExportWritesTheChosenChartInTheChosenScope)
{
    // The KK under the unknown group 12 is exported although it has no row in the window's table.
    // AA appears twice only when the earlier run is in scope.
    const struct {
        const char *chart;
        StatisticsScope scope;
        std::vector<std::string> kinds; // of the rows, in time order
    } cases[] = {
        {"open-test", StatisticsScope::ThisRun, {"AA", "KK", "72o", "72o", "T9o", "AKs", "J8s"}},
        {"open-test", StatisticsScope::AllTime, {"AA", "AA", "KK", "72o", "72o", "T9o", "AKs", "J8s"}},
        {"hand-groups", StatisticsScope::ThisRun, {"AKs", "KK"}},
        {"=gone()", StatisticsScope::LastSevenDays, {"QQ"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.chart) + " " + std::to_string(int(c.scope)));
        ASSERT_TRUE(window->SetChart(c.chart));
        window->SetScope(c.scope);
        const QString file = dir.filePath(QStringLiteral("out.csv"));
        ASSERT_TRUE(window->ExportTo(file));
        QFile csv(file);
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = csv.readAll().split('\n');
        // A header and the rest after the last line end have to be there before both are removed.
        ASSERT_GE(lines.size(), 2);
        lines.removeFirst(); // the header
        lines.removeLast();  // the empty rest after the last CRLF
        std::vector<std::string> kinds;
        for (const QByteArray &line : lines) {
            // A plain split at commas is enough only because no field of these records contains
            // one; a filter text such as "pairs-only,uniform" would shift whatever follows it.
            const QList<QByteArray> fields = line.split(',');
            ASSERT_GE(fields.size(), 12);
            const bool formulas = std::string(c.chart) == "=gone()";
            // Field 3 is the chart's id, 7 the kind and 10 the true label. An apostrophe goes
            // before a text that begins like a formula, so "=gone()" is written "'=gone()"; an
            // ordinary id stays as it is.
            EXPECT_EQ(fields[3].toStdString(), formulas ? "'=gone()" : c.chart);
            kinds.push_back(fields[7].toStdString());
            if (formulas) {
                EXPECT_EQ(fields[10].toStdString(), "'+Limp");
            }
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST(StatisticsFoldLabel, IsTheAnswerLabelledFoldInAnyCase)
{
    // Case and surrounding blanks are ignored in the comparison, yet the label comes back exactly
    // as written, so it can still be matched against the answers. The whole word has to fit:
    // "Folded" does not.
    const struct {
        std::vector<std::string> labels;
        std::optional<std::string> fold;
    } cases[] = {
        {{"Raise", "Call", "Fold"}, "Fold"},
        {{"raise", " FOLD "}, " FOLD "},
        {{"Raise", "Call"}, std::nullopt},
        {{"0", "1", "2", "3", "4", "5", "6", "7", "8"}, std::nullopt},
        {{"Folded", "Raise"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatisticsWindow::FoldLabel(c.labels), c.fold) << c.labels.size() << " labels";
}

// Each scope from its first millisecond: "Last 7 days" from 04:00 on the
// player's clock six days before today, "This run" its own answers.
TEST(StatisticsWindowScopes, EachScopeCoversExactlyItsSpan)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath(QStringLiteral("history.sqlite3")).toStdString();
    // Worked out with the calendar: the player's day turns at 04:00 local.
    const QDateTime localNow = QDateTime::fromMSecsSinceEpoch(kNow);
    // Before 04:00 the player's day is still yesterday's. On a UTC clock now is noon on 16
    // December, so the seven days begin on 10 December at 04:00.
    const QDate today = localNow.time() < QTime(4, 0) ? localNow.date().addDays(-1) : localNow.date();
    const std::int64_t first = QDateTime(today.addDays(-6), QTime(4, 0)).toMSecsSinceEpoch();
    // Qt gives the offset in seconds and the record wants minutes.
    const int offset = localNow.offsetFromUtc() / 60;
    History history;
    ASSERT_EQ(history.Open(file, first - 1), HistoryState::Ok);
    history.StartRun(first - 1);
    // One answer on either side of the boundary, a millisecond apart: a scope that starts too
    // early or too late by that much changes the counts below.
    for (const std::int64_t at : {first - 1, first}) {
        AnswerRecord answer = Answer(at, "AKs", 1, 1);
        answer.utcOffsetMinutes = offset;
        ASSERT_TRUE(history.Record(answer));
    }
    history.Close();
    ASSERT_EQ(history.Open(file, kNow), HistoryState::Ok);
    history.StartRun(kNow - 1000);
    ASSERT_TRUE(history.Record(Answer(kNow - 500, "AKs", 1, 1)));

    StatisticsWindow window(history, nullptr);
    window.SetClock([] { return kNow; });
    // Now's answer alone is in this run; the one exactly on the boundary joins it in seven days,
    // and the one before it only in the whole history.
    const struct {
        StatisticsScope scope;
        const char *answers;
    } cases[] = {{StatisticsScope::ThisRun, "1"}, {StatisticsScope::LastSevenDays, "2"}, {StatisticsScope::AllTime, "3"}};
    for (const auto &c : cases) {
        window.SetScope(c.scope);
        EXPECT_EQ(window.Ui().groups->item(1, 0)->text(), c.answers) << int(c.scope);
    }
}

// The chart's first bar starts at the first millisecond of the player's day
// 29 days before today; the millisecond before it is on no bar.
TEST(StatisticsWindowScopes, TheChartsThirtyDaysStartAtTheFirstMillisecondOfTheFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime localNow = QDateTime::fromMSecsSinceEpoch(kNow);
    const QDate today = localNow.time() < QTime(4, 0) ? localNow.date().addDays(-1) : localNow.date();
    // Today is the thirtieth day, so the first is 29 days back: 17 November at 04:00 on a UTC
    // clock.
    const std::int64_t first = QDateTime(today.addDays(-29), QTime(4, 0)).toMSecsSinceEpoch();
    History history;
    ASSERT_EQ(history.Open(dir.filePath(QStringLiteral("history.sqlite3")).toStdString(), kNow), HistoryState::Ok);
    // The four times are the last moment before the first day, that day's first and last
    // milliseconds, and the second day's first. They fall on no bar, twice on bar 0 and once on
    // bar 1.
    for (const std::int64_t at : {first - 1, first, first + kDay - 1, first + kDay}) {
        AnswerRecord answer = Answer(at, "AKs", 1, 1);
        answer.utcOffsetMinutes = localNow.offsetFromUtc() / 60;
        ASSERT_TRUE(history.Record(answer));
    }
    StatisticsWindow window(history, nullptr);
    window.SetClock([] { return kNow; });
    // The whole history is chosen so that only the chart's own span, and no scope, can leave an
    // answer out.
    window.SetScope(StatisticsScope::AllTime);
    auto *daily = qobject_cast<QChartView *>(window.Ui().daily);
    ASSERT_NE(daily, nullptr);
    auto *bars = qobject_cast<QBarSeries *>(daily->chart()->series().front());
    ASSERT_NE(bars, nullptr);
    const QBarSet *answers = bars->barSets().front();
    EXPECT_EQ(answers->at(0), 2) << "the first day's first and last milliseconds";
    EXPECT_EQ(answers->at(1), 1) << "the second day's first";
    EXPECT_EQ(answers->sum(), 3) << "the millisecond before the first day is on no bar";
}

// "This run" before the run has an answer shows nothing of the earlier
// runs: neither while the run is not written nor once it is, empty.
TEST(StatisticsWindowScopes, AnEmptyRunShowsNothing)
{
    // In the first round no run has been started since the file was reopened, and the window must
    // not fall back on the latest run it finds.
    for (const bool runStarted : {false, true}) {
        SCOPED_TRACE(runStarted ? "a run without answers" : "no run written");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string file = dir.filePath(QStringLiteral("history.sqlite3")).toStdString();
        History history;
        ASSERT_EQ(history.Open(file, kNow - kDay), HistoryState::Ok);
        history.StartRun(kNow - kDay);
        // A group 1 hand answered 2, so if the earlier run leaked in it would show in the count,
        // in the AKs cell and in the confusion cell checked below.
        ASSERT_TRUE(history.Record(Answer(kNow - kDay, "AKs", 1, 2)));
        history.Close();
        ASSERT_EQ(history.Open(file, kNow), HistoryState::Ok);
        if (runStarted) {
            ASSERT_TRUE(history.StartRun(kNow - 1000).has_value());
        }

        StatisticsWindow window(history, nullptr);
        window.SetClock([] { return kNow; });
        window.SetScope(StatisticsScope::ThisRun);
        EXPECT_EQ(window.Ui().groups->item(1, 0)->text(), "0");
        EXPECT_FALSE(window.Ui().hands->Cell(0, 1).accuracy.has_value());
        const QTableWidgetItem *cell = window.Ui().confusions->item(1, 2);
        EXPECT_TRUE(cell == nullptr || cell->text().isEmpty());
        const QString csvFile = QString::fromStdString(file + ".csv");
        ASSERT_TRUE(window.ExportTo(csvFile));
        QFile csv(csvFile);
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        // Every line ends in a line feed, so one of them means one line.
        EXPECT_EQ(csv.readAll().count('\n'), 1) << "the header alone";
        // Proves that the empty views above came from the scope and not from a history that was
        // never filled.
        window.SetScope(StatisticsScope::AllTime);
        EXPECT_EQ(window.Ui().groups->item(1, 0)->text(), "1") << "the earlier run's answer is there";
    }
}

// --- In the main window -----------------------------------------------------

class MainWindowHistoryTest : public ::testing::Test {
protected:
    // The preference outlives a window and is read when one is made, and the first hand is dealt
    // for the window too, so both are set before the window exists.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences().SetDrillWeakHands(false);
        random.PushHand(Card(9, Spades), Card(9, Hearts)); // 99, group 3
        form = test::ShowMainWindow(random, clock);
    }

    std::string File() const { return dir.filePath(QStringLiteral("history.sqlite3")).toStdString(); }

    QTemporaryDir dir;
    // Hands pushed are dealt first; after them the seeded sequence takes over, the same in every
    // run.
    ScriptedRandom random = ScriptedRandom::ThenSeeded(7);
    test::ManualClock clock{kNow};
    // Declared after the random source and the clock it was given, so that it is destroyed before
    // them.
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

    // Answering deals the next hand at once, so that hand has to be pushed before the click.
    random.PushHand(Card(13, Spades), Card(13, Hearts)); // KK next
    // The buttons are indexed by group number, so index 3 answers group 3.
    QTest::mouseClick(form->Ui().answerButtons[3], Qt::LeftButton); // 99 is group 3: right
    random.PushHand(Card(2, Spades), Card(2, Hearts));
    QTest::mouseClick(form->Ui().answerButtons[4], Qt::LeftButton); // KK is group 1: wrong
    form->Ui().checkGroupButton->click(); // a look-up is no answer
    EXPECT_EQ(history.CountAnswers(), 2);

    std::ostringstream csv;
    ASSERT_TRUE(history.ExportCsv(csv));
    EXPECT_NE(csv.str().find("99"), std::string::npos);
    // The filters in force are stored with each answer, joined by a comma in one field.
    EXPECT_NE(csv.str().find("pairs-only,uniform"), std::string::npos) << csv.str();

    // Waits for the open window to catch up, as the view need not have changed by the time the
    // click returns.
    QTRY_VERIFY(window->Ui().hands->Cell(1, 1).accuracy.has_value()); // KK
    EXPECT_DOUBLE_EQ(*window->Ui().hands->Cell(1, 1).accuracy, 0.0);
    EXPECT_DOUBLE_EQ(window->Ui().hands->Cell(5, 5).accuracy.value_or(-1), 1.0); // 99

    // Answers given while the window is closed show when it opens again.
    window->hide();
    // The hand being answered is the 22 pushed before; these 3s are only what is dealt after it.
    random.PushHand(Card(3, Spades), Card(3, Hearts));
    QTest::mouseClick(form->Ui().answerButtons[8], Qt::LeftButton); // 22 is group 7: wrong
    form->Ui().statisticsAction->trigger();
    EXPECT_DOUBLE_EQ(window->Ui().hands->Cell(12, 12).accuracy.value_or(-1), 0.0); // 22
}

TEST_F(MainWindowHistoryTest, StatisticsOfferTheChartsOfTheChartsFolder)
{
    History history;
    ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
    form->SetHistory(&history);
    form->showStatistics();
    StatisticsWindow *window = form->Statistics();
    ASSERT_NE(window, nullptr);
    QComboBox *chooser = window->Ui().chartChooser;
    EXPECT_EQ(chooser->itemData(0).toString(), "hand-groups");
    // The search gives -1 for an id that is not there; 1 or more means it is on offer behind the
    // hand groups.
    EXPECT_GE(chooser->findData(QStringLiteral("open-early")), 1) << "an example chart, written at the first listing";
    EXPECT_EQ(window->CurrentChart(), BuiltInCharts::HandGroupsId);
}

TEST_F(MainWindowHistoryTest, MemoryOfTheHandKindsIsRebuiltFromTheHistory)
{
    History history;
    ASSERT_EQ(history.Open(File(), kNow), HistoryState::Ok);
    history.StartRun(kNow);
    // The answer goes straight into the file and not through the window, so the memory can have
    // learnt of T9s only from the history handed over next.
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

    // A second window on the same stored preferences stands for the next start of the program.
    test::TestMainWindow next(random, clock);
    EXPECT_TRUE(next.Ui().drillWeakHandsAction->isChecked()) << "a new run remembers the choice";
    EXPECT_EQ(next.Core().Dealing(), DealingMode::WeakHands);
    // Switching it off again also puts the stored preference back for whatever runs later.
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
    // Closing is the moment the memory is written out, so the snapshot is looked for only after
    // this.
    form->close();

    const std::string memory = form->Session().Memory().Text();
    const std::optional<Snapshot> snapshot = history.LoadSnapshot(MemoryKeeper::SnapshotName(std::string(BuiltInCharts::HandGroupsId)));
    ASSERT_TRUE(snapshot);
    // One answer recorded directly and two clicked: the snapshot says how many answers went into
    // it.
    EXPECT_EQ(snapshot->coversAnswers, 3);
    EXPECT_EQ(snapshot->data, memory);

    // A snapshot no rebuild would give shows where the next start took its memory from.
    MemoryModel marked;
    ASSERT_TRUE(marked.Restore(memory));
    marked.SetState(*HandKind::Parse("AA"), {true, 42, 5, kNow});
    // Keeps the count and the time of the real snapshot, so it still matches the history and
    // differs only in what it says of AA, a kind with no answer in the file. Had the next window
    // rebuilt its memory from the answers, that mark would be gone.
    ASSERT_TRUE(history.SaveSnapshot(MemoryKeeper::SnapshotName(std::string(BuiltInCharts::HandGroupsId)), {3, snapshot->coversMs, marked.Text()}));
    test::TestMainWindow next(random, clock);
    next.SetHistory(&history);
    EXPECT_EQ(next.Session().Memory().Text(), marked.Text());

    form->showStatistics();
    AnswerNextMessageBox(QMessageBox::Yes);
    ASSERT_TRUE(form->Statistics()->ClearAfterAsking());
    EXPECT_EQ(form->Session().Memory().Text(), MemoryModel().Text());
    // Emptying the answers has to remove the snapshot too, or the next start would bring back a
    // memory of answers that no longer exist.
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
    // The T is row 4 and the 9 column 5; a suited kind lies above the diagonal.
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
    // Plays one pass of 260 answers and returns how many of the hands dealt were aces, kings or
    // queens. The clock is set back first, so both passes run over the same times, four seconds an
    // answer.
    auto missedDeals = [this](bool weak) {
        clock.now = kNow;
        form->Ui().drillWeakHandsAction->setChecked(weak);
        int missed = 0;
        for (int i = 0; i < 260; ++i) {
            const PlayingCard card = form->Core().FirstCard();
            // The first card is enough to name the kind because pairs alone are dealt here. An ace
            // has the value 1.
            const bool weakKind = card.value == 1 || card.value == 13 || card.value == 12;
            missed += weakKind ? 1 : 0;
            clock.Advance(4000);
            // The chart is asked for the right group, so every kind but the three is answered
            // correctly whatever is dealt. The result is used unchecked and needs a hand with one
            // pure answer.
            const int group = *form->Core().Chart().PureAnswer(Combo::Of(form->Core().FirstCard(), form->Core().SecondCard()));
            form->Ui().answerButtons[std::size_t(weakKind ? 2 : group)]->click();
        }
        return missed;
    };
    const int uniform = missedDeals(false);
    // Wipes what the first pass taught the memory, so the second has to find the weak kinds by
    // itself.
    form->Session().HistoryCleared();
    const int weak = missedDeals(true);
    std::printf("missed kinds dealt in 260 answers: uniform %d, weak hands %d (uniform expects 60)\n", uniform,
                weak);
    // Measured against the uniform pass and not a fixed number. With 13 pairs, three of them
    // missed, 260 deals give about 260 * 3 / 13 = 60, so the weak-hand pass then needs more than
    // 120.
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
    // A value set in the surroundings would otherwise be taken for the default, which the last
    // case compares with.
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
        // Each case sets or removes the variable itself, so nothing carries over from the case
        // before.
        if (c.environment)
            qputenv("TARVIK_HISTORY", c.environment);
        else
            qunsetenv("TARVIK_HISTORY");
        EXPECT_EQ(HistoryFile(c.named), c.expected);
    }
    // The environment belongs to the whole process, so later tests must not find the last value
    // here.
    qunsetenv("TARVIK_HISTORY");
}

} // namespace
} // namespace tarvik
