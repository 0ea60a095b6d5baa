#include "forms/StatisticsWindow.h"

#include "forms/ApplicationTitle.h"
#include "forms/HandAccuracyGrid.h"
#include "forms/HistoryStatusText.h"
#include "history/History.h"
#include "history/PlayerDays.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/HandKind.h"
#include "trainer/MemoryModel.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>

namespace tarvik {

namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

QString Percent(double fraction)
{
    return QStringLiteral("%1 %").arg(qRound(100.0 * fraction));
}

QString Seconds(double ms)
{
    return QStringLiteral("%1 s").arg(ms / 1000.0, 0, 'f', 1);
}

QString LocalTime(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// "in 3.2 days", "now"
QString DueText(double dueInDays)
{
    if (dueInDays <= 0)
        return QStringLiteral("due now");
    if (dueInDays < 1)
        return QStringLiteral("due in %1 h").arg(dueInDays * 24, 0, 'f', 1);
    return QStringLiteral("due in %1 days").arg(dueInDays, 0, 'f', 1);
}

// The UTC offset of the local clock at that time, in minutes.
int UtcOffsetMinutesAt(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc() / 60;
}

// The chart the window shows: the built-in groups, whose answer i is group i.
const HandChart &ShownChart()
{
    return BuiltInCharts::HandGroups();
}

QTableWidgetItem *ReadOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

StatisticsWindow::StatisticsWindow(History &history, const MemoryModel *memory, QWidget *parent,
                                   const QString &chartPlugin)
    : QWidget(parent, Qt::Window)
    , m_history(history)
    , m_memory(memory)
    , m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("%1 Statistics").arg(QString::fromLatin1(ApplicationTitle)));
    createControls(chartPlugin);
}

void StatisticsWindow::createControls(const QString &chartPlugin)
{
    m_ui.scopeChooser = new QComboBox(this);
    m_ui.scopeChooser->setObjectName(QStringLiteral("ScopeChooser"));
    m_ui.scopeChooser->addItems({QStringLiteral("This run"), QStringLiteral("Last 7 days"), QStringLiteral("All time")});
    m_ui.scopeChooser->setAccessibleName(QStringLiteral("Answers covered"));
    m_ui.scopeChooser->setCurrentIndex(int(m_scope));
    connect(m_ui.scopeChooser, &QComboBox::activated, this,
            [this](int index) { SetScope(StatisticsScope(index)); });

    m_ui.exportButton = new QPushButton(QStringLiteral("&Export…"), this);
    m_ui.exportButton->setObjectName(QStringLiteral("ExportButton"));
    connect(m_ui.exportButton, &QPushButton::clicked, this, &StatisticsWindow::exportAfterAsking);

    m_ui.clearButton = new QPushButton(QStringLiteral("&Clear history…"), this);
    m_ui.clearButton->setObjectName(QStringLiteral("ClearButton"));
    connect(m_ui.clearButton, &QPushButton::clicked, this, &StatisticsWindow::ClearAfterAsking);

    m_ui.status = new QLabel(this);
    m_ui.status->setObjectName(QStringLiteral("HistoryStatus"));
    m_ui.status->setWordWrap(true);
    m_ui.status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_ui.tabs = new QTabWidget(this);
    m_ui.tabs->setObjectName(QStringLiteral("StatisticsTabs"));

    m_ui.hands = new HandAccuracyGrid;
    m_ui.hands->setObjectName(QStringLiteral("HandsGrid"));
    m_ui.hands->setAccessibleName(QStringLiteral("Accuracy by hand"));
    auto *handsPage = new QWidget;
    auto *handsLayout = new QVBoxLayout(handsPage);
    handsLayout->addWidget(m_ui.hands, 0, Qt::AlignCenter);
    auto *legend = new QLabel(QStringLiteral("Blue: mostly wrong · grey: half right · yellow: mostly right · "
                                             "light grey: never answered. Pairs on the diagonal, suited above "
                                             "it, offsuit below."));
    legend->setWordWrap(true);
    handsLayout->addWidget(legend);
    m_ui.tabs->addTab(handsPage, QStringLiteral("&Hands"));

    const int answers = ShownChart().AnswerCount();
    m_ui.confusions = new QTableWidget(answers, answers);
    m_ui.confusions->setObjectName(QStringLiteral("ConfusionTable"));
    m_ui.confusions->setAccessibleName(QStringLiteral("True group by answered group"));
    m_ui.confusions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui.confusions->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList groupNames;
    for (const ChartAnswer &answer : ShownChart().Answers())
        groupNames << QString::fromStdString(answer.label);
    m_ui.confusions->setHorizontalHeaderLabels(groupNames);
    m_ui.confusions->setVerticalHeaderLabels(groupNames);
    m_ui.confusions->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui.confusions->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_ui.confusions, &QTableWidget::cellClicked, this, &StatisticsWindow::showKindsOf);
    m_ui.confusionKinds = new QListWidget;
    m_ui.confusionKinds->setObjectName(QStringLiteral("ConfusionKinds"));
    m_ui.confusionKinds->setAccessibleName(QStringLiteral("Hands behind the chosen cell"));
    auto *confusionPage = new QWidget;
    auto *confusionLayout = new QVBoxLayout(confusionPage);
    confusionLayout->addWidget(new QLabel(QStringLiteral("Rows: the true group. Columns: the group answered. "
                                                         "Each cell: answers, and their share of the row. "
                                                         "Click a cell for its hands.")));
    confusionLayout->addWidget(m_ui.confusions, 3);
    confusionLayout->addWidget(m_ui.confusionKinds, 1);
    m_ui.tabs->addTab(confusionPage, QStringLiteral("C&onfusions"));

    m_ui.groups = new QTableWidget(answers, 3);
    m_ui.groups->setObjectName(QStringLiteral("GroupTable"));
    m_ui.groups->setAccessibleName(QStringLiteral("Success by group"));
    m_ui.groups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui.groups->setHorizontalHeaderLabels(
        {QStringLiteral("Answers"), QStringLiteral("Success"), QStringLiteral("Median time")});
    m_ui.groups->setVerticalHeaderLabels(groupNames);
    m_ui.groups->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui.tabs->addTab(m_ui.groups, QStringLiteral("&Per group"));

    // Qt Charts is loaded now, with the plugin, rather than at every start.
    const LoadedDailyChart loaded = LoadDailyChart(chartPlugin);
    m_dailyChart = loaded.factory;
    if (m_dailyChart) {
        m_ui.daily = m_dailyChart->CreateChart();
        m_ui.daily->setObjectName(QStringLiteral("DailyChart"));
        m_ui.daily->setAccessibleName(QStringLiteral("Answers and success per day"));
    } else {
        qWarning("StatisticsWindow: no chart: %s", qPrintable(loaded.failure));
        auto *missing = new QLabel(QStringLiteral("The chart cannot be shown: %1").arg(loaded.failure));
        missing->setObjectName(QStringLiteral("DailyChartMissing"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        missing->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_ui.daily = missing;
    }
    m_ui.tabs->addTab(m_ui.daily, QStringLiteral("O&ver time"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Show:")));
    top->addWidget(m_ui.scopeChooser);
    top->addStretch();
    top->addWidget(m_ui.exportButton);
    top->addWidget(m_ui.clearButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_ui.tabs, 1);
    layout->addWidget(m_ui.status);
    resize(640, 700);
}

void StatisticsWindow::SetClock(std::function<std::int64_t()> nowMs)
{
    m_nowMs = std::move(nowMs);
}

void StatisticsWindow::SetScope(StatisticsScope scope)
{
    m_scope = scope;
    m_ui.scopeChooser->setCurrentIndex(int(scope));
    Refresh();
}

tarvik::Scope StatisticsWindow::HistoryScope() const
{
    tarvik::Scope scope;
    switch (m_scope) {
    case StatisticsScope::ThisRun:
        // Before the run is written there is nothing of it to show.
        scope.runId = m_history.CurrentRun().value_or(-1);
        break;
    case StatisticsScope::LastSevenDays: {
        // Seven of the player's days: today and the six before.
        const std::int64_t now = m_nowMs();
        scope.sinceMs = PlayerDays::SinceLastDays(7, now, UtcOffsetMinutesAt(now),
                                                  PlayerDays::DefaultDayStartHour);
        break;
    }
    case StatisticsScope::AllTime:
        break;
    }
    return scope;
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    // A big history takes a good part of a second: read it once per showing
    // at most, and only when something may have changed.
    if (m_stale)
        Refresh();
    QWidget::showEvent(event);
}

void StatisticsWindow::RefreshSoon()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        Refresh();
    });
}

void StatisticsWindow::Refresh()
{
    m_stale = false;
    // One pass over the answers for the kinds, the groups and the matrix.
    const StatisticsOverview overview = m_history.Overview(HistoryScope());
    fillHands(overview.kinds);
    fillConfusions(overview.confusion);
    fillGroups(overview.truths);
    fillDaily();
    m_ui.status->setText(HistoryStatusText::Sentence(m_history.Status()));
}

void StatisticsWindow::fillHands(const std::vector<KindStatistics> &kinds)
{
    std::array<HandCell, 169> cells;
    for (int id = 0; id < HandKind::Count; ++id) {
        const HandKind kind(id);
        HandCell &cell = cells[std::size_t(id)];
        cell.kind = QString::fromStdString(kind.Text());
        cell.group = kind.Group();
        cell.toolTip = QStringLiteral("%1, group %2\nNever answered").arg(cell.kind).arg(cell.group);
    }
    const std::int64_t now = m_nowMs();
    for (const KindStatistics &stats : kinds) {
        const std::optional<HandKind> kind = HandKind::Parse(stats.kind);
        if (!kind || stats.answers <= 0)
            continue;
        HandCell &cell = cells[std::size_t(kind->Id())];
        cell.accuracy = double(stats.right) / double(stats.answers);
        cell.toolTip = QStringLiteral("%1, group %2\n%3 answers: %4 right, %5 wrong\nMedian time %6\n"
                                      "Last answered %7")
                           .arg(cell.kind)
                           .arg(cell.group)
                           .arg(stats.answers)
                           .arg(stats.right)
                           .arg(stats.wrong)
                           .arg(Seconds(stats.medianAnswerMs), LocalTime(stats.lastAnsweredMs));
    }
    if (m_memory) {
        for (int id = 0; id < HandKind::Count; ++id) {
            const HandKind kind(id);
            const MemoryState &state = m_memory->State(kind);
            if (!state.seen)
                continue;
            const double dueInDays = double(state.lastMs - now) / double(kDayMs) + state.stability;
            cells[std::size_t(id)].toolTip += QStringLiteral("\nRecall now %1, %2")
                                                  .arg(Percent(m_memory->Retrievability(kind, now)),
                                                       DueText(dueInDays));
        }
    }
    m_ui.hands->SetCells(cells);
}

void StatisticsWindow::fillConfusions(const ConfusionMatrix &cells)
{
    // Rows and columns in the chart's order; labels it does not have (a
    // newer Tarvik's) are not shown.
    const HandChart &chart = ShownChart();
    const std::size_t answers = std::size_t(chart.AnswerCount());
    std::vector<std::vector<std::int64_t>> counts(answers, std::vector<std::int64_t>(answers));
    for (const ConfusionCell &cell : cells) {
        const std::optional<int> truth = chart.FindAnswer(cell.truthLabel);
        const std::optional<int> given = chart.FindAnswer(cell.givenLabel);
        if (truth && given)
            counts[std::size_t(*truth)][std::size_t(*given)] += cell.count;
    }
    for (int row = 0; row < int(answers); ++row) {
        std::int64_t rowTotal = 0;
        for (std::int64_t count : counts[std::size_t(row)])
            rowTotal += count;
        for (int column = 0; column < int(answers); ++column) {
            const std::int64_t count = counts[std::size_t(row)][std::size_t(column)];
            auto *item = ReadOnlyItem(
                count == 0 ? QString()
                           : QStringLiteral("%1\n%2").arg(count).arg(Percent(double(count) / double(rowTotal))));
            if (row == column) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(QColor(0xE3, 0xF1, 0xE3));
                item->setToolTip(QStringLiteral("Group %1 answered right").arg(row));
            } else {
                item->setToolTip(QStringLiteral("Group %1 answered as %2").arg(row).arg(column));
            }
            m_ui.confusions->setItem(row, column, item);
        }
    }
    m_ui.confusionKinds->clear();
}

void StatisticsWindow::showKindsOf(int truth, int given)
{
    const HandChart &chart = ShownChart();
    m_ui.confusionKinds->clear();
    if (!chart.IsAnswer(truth) || !chart.IsAnswer(given))
        return;
    const std::string &truthLabel = chart.Answer(truth).label;
    const std::string &givenLabel = chart.Answer(given).label;
    const std::vector<KindCount> kinds = m_history.ConfusionKinds(truthLabel, givenLabel, HistoryScope());
    for (const KindCount &kind : kinds)
        m_ui.confusionKinds->addItem(QStringLiteral("%1: %2").arg(QString::fromStdString(kind.kind)).arg(kind.count));
    if (kinds.empty())
        m_ui.confusionKinds->addItem(QStringLiteral("No answers of group %1 as %2.")
                                         .arg(QString::fromStdString(truthLabel), QString::fromStdString(givenLabel)));
}

void StatisticsWindow::fillGroups(const std::vector<LabelStatistics> &truths)
{
    const HandChart &chart = ShownChart();
    for (int group = 0; group < chart.AnswerCount(); ++group) {
        LabelStatistics stats;
        for (const LabelStatistics &truth : truths) {
            if (truth.label == chart.Answer(group).label)
                stats = truth;
        }
        const bool any = stats.answers > 0;
        m_ui.groups->setItem(group, 0, ReadOnlyItem(QString::number(stats.answers)));
        m_ui.groups->setItem(group, 1, ReadOnlyItem(any ? Percent(stats.successRate) : QString()));
        m_ui.groups->setItem(group, 2, ReadOnlyItem(any ? Seconds(stats.medianAnswerMs) : QString()));
    }
}

void StatisticsWindow::fillDaily()
{
    if (!m_dailyChart)
        return;
    // The chart always covers the last 30 days; the scope narrows it further.
    // The player's days, on today's clock.
    const std::int64_t now = m_nowMs();
    m_dailyChart->Fill(m_ui.daily, m_history.ByDay(DaysShown, now, UtcOffsetMinutesAt(now),
                                                   PlayerDays::DefaultDayStartHour, HistoryScope()));
}

bool StatisticsWindow::ExportTo(const QString &fileName)
{
    std::ofstream out(fileName.toStdString(), std::ios::binary | std::ios::trunc);
    const bool written = out && m_history.ExportCsv(out, HistoryScope()) && out.flush();
    if (!written) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Tarvik could not write the answers to %1.").arg(fileName));
    }
    return written;
}

void StatisticsWindow::exportAfterAsking()
{
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Export answers"),
                                                          QStringLiteral("tarvik-answers.csv"),
                                                          QStringLiteral("CSV files (*.csv)"));
    if (!fileName.isEmpty())
        ExportTo(fileName);
}

bool StatisticsWindow::ClearAfterAsking()
{
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Delete every answer in the history? This cannot be undone."),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("ClearHistoryQuestion"));
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Yes)
        return false;
    const bool cleared = m_history.Clear();
    Refresh();
    if (cleared)
        emit historyCleared();
    return cleared;
}

} // namespace tarvik
