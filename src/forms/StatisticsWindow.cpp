/*
 * Shows the answer history as tabs of tables and a daily chart, for one chart and one span of time
 * chosen at the top. A new choice of either ends in Refresh, which reads one overview from the
 * history, works out the labels from it and then fills the tabs in turn. The labels are shared
 * state: the confusion and group tables are sized and indexed by them, so they must be settled
 * before those tables are filled. SetCharts and RefreshSoon only mark a hidden window stale, and
 * the reading then waits for the next showing.
 */
#include "forms/StatisticsWindow.h"

#include "forms/ApplicationTitle.h"
#include "forms/ChartColors.h"
#include "forms/HandAccuracyGrid.h"
#include "forms/HistoryStatusText.h"
#include "history/History.h"
#include "history/PlayerDays.h"
#include "session/ChartStore.h"
#include "platform/WindowRoleAccessible.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Combo.h"
#include "trainer/HandKind.h"
#include "trainer/MemoryModel.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace tarvik {

namespace {

// 86,400,000 ms, the divisor that turns the distance to a due time into days.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// Rounded to a whole percent: 2 of 3 reads 67 %, and a share below half a percent reads 0 %.
QString Percent(double fraction)
{
    return StatisticsWindow::tr("%1 %").arg(qRound(100.0 * fraction));
}

// One decimal is kept, so 1840 ms reads 1.8 s.
QString Seconds(double ms)
{
    return StatisticsWindow::tr("%1 s").arg(ms / 1000.0, 0, 'f', 1);
}

// Made without a time zone, the QDateTime is in local time, so the text follows this machine's
// clock.
QString LocalTime(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// "in 3.2 days", "now"
QString DueText(double dueInDays)
{
    // A time already past gives zero or less. Below one day the text counts hours, so 0.25 reads
    // as 6.0 h; from one day on it counts days.
    if (dueInDays <= 0)
        return StatisticsWindow::tr("due now");
    if (dueInDays < 1)
        return StatisticsWindow::tr("due in %1 h").arg(dueInDays * 24, 0, 'f', 1);
    return StatisticsWindow::tr("due in %1 days").arg(dueInDays, 0, 'f', 1);
}

// The UTC offset of the local clock at that time, in minutes.
int UtcOffsetMinutesAt(std::int64_t ms)
{
    // Asked for the given instant, because daylight saving can make the offset differ from one
    // date to another.
    return QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc() / 60;
}

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

// The shares of a kind's answers in words: "Raise", "Raise 70 %, Fold 30 %".
QString SharesText(const HandChart &chart, const std::vector<double> &shares)
{
    QStringList parts;
    // A share of 1 or more ends the loop at once with the bare label. Otherwise zero shares are
    // skipped and the rest are joined in the chart's order; an empty list gives an empty text.
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (shares[i] >= 1.0)
            return Text(chart.Answer(int(i)).label);
        if (shares[i] > 0)
            parts << QStringLiteral("%1 %2").arg(Text(chart.Answer(int(i)).label), Percent(shares[i]));
    }
    return parts.join(QStringLiteral(", "));
}

// The item has no owner yet: the caller passes it to setItem, and from then on the table deletes
// it.
QTableWidgetItem *ReadOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Leaving out ItemIsEditable keeps the cell selectable and clickable but closed to typing.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    if (text.isEmpty()) // a screen reader skips a nameless cell
        item->setData(Qt::AccessibleTextRole, StatisticsWindow::tr("none"));
    return item;
}

} // namespace

// The memory may be null, and fillHands then adds no recall lines. The clock is the system's until
// SetClock replaces it, and the chart list starts with the built-in hand groups, so the first
// chosen id has a chart behind it.
StatisticsWindow::StatisticsWindow(History &history, const MemoryModel *memory, QWidget *parent,
                                   const QString &chartPlugin)
    : QWidget(parent, Qt::Window)
    , m_history(history)
    , m_memory(memory)
    , m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_charts{BuiltInCharts::HandGroups()}
    , m_chartId(BuiltInCharts::HandGroupsId)
{
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(tr("%1 Statistics").arg(QString::fromLatin1(ApplicationTitle)));
    PresentAsWindow(staticMetaObject);
    createControls(chartPlugin);
}

// Builds the controls once and asks the history for nothing: the chooser gets just the charts
// already known, and the labels come from the chosen chart alone. Widgets made without a parent
// get one when a layout or the tabs take them in.
void StatisticsWindow::createControls(const QString &chartPlugin)
{
    m_ui.chartChooser = new QComboBox(this);
    m_ui.chartChooser->setObjectName(QStringLiteral("ChartChooser"));
    m_ui.chartChooser->setAccessibleName(tr("Chart shown"));
    m_ui.chartChooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The signal activated comes from the user's own choice, not from setCurrentIndex, so the
    // index changes in SetChart and fillChartChooser do not start another refresh. The id travels
    // as item data because the text shown is the chart's name.
    connect(m_ui.chartChooser, &QComboBox::activated, this,
            [this](int index) { SetChart(m_ui.chartChooser->itemData(index).toString().toStdString()); });
    fillChartChooser({});

    m_ui.scopeChooser = new QComboBox(this);
    m_ui.scopeChooser->setObjectName(QStringLiteral("ScopeChooser"));
    // The entries must stand in the order of StatisticsScope's values, as the index is cast
    // straight to the enum and back.
    m_ui.scopeChooser->addItems({tr("This run"), tr("Last 7 days"), tr("All time")});
    m_ui.scopeChooser->setAccessibleName(tr("Answers covered"));
    m_ui.scopeChooser->setCurrentIndex(int(m_scope));
    connect(m_ui.scopeChooser, &QComboBox::activated, this,
            [this](int index) { SetScope(StatisticsScope(index)); });

    m_ui.exportButton = new QPushButton(tr("&Export…"), this);
    m_ui.exportButton->setObjectName(QStringLiteral("ExportButton"));
    connect(m_ui.exportButton, &QPushButton::clicked, this, &StatisticsWindow::exportAfterAsking);

    m_ui.clearButton = new QPushButton(tr("&Clear history…"), this);
    m_ui.clearButton->setObjectName(QStringLiteral("ClearButton"));
    connect(m_ui.clearButton, &QPushButton::clicked, this, &StatisticsWindow::ClearAfterAsking);

    m_ui.status = new QLabel(this);
    m_ui.status->setObjectName(QStringLiteral("HistoryStatus"));
    m_ui.status->setWordWrap(true);
    m_ui.status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_ui.tabs = new QTabWidget(this);
    m_ui.tabs->setObjectName(QStringLiteral("StatisticsTabs"));
    m_ui.tabs->setAccessibleName(tr("Statistics"));

    m_ui.hands = new HandAccuracyGrid;
    m_ui.hands->setObjectName(QStringLiteral("HandsGrid"));
    m_ui.hands->setAccessibleName(tr("Accuracy by hand"));
    auto *handsPage = new QWidget;
    handsPage->setObjectName(QStringLiteral("HandsPage"));
    auto *handsLayout = new QVBoxLayout(handsPage);
    handsLayout->addWidget(m_ui.hands, 0, Qt::AlignCenter);
    m_ui.handsLegend = new QLabel;
    m_ui.handsLegend->setObjectName(QStringLiteral("HandsLegend"));
    m_ui.handsLegend->setWordWrap(true);
    handsLayout->addWidget(m_ui.handsLegend);
    m_ui.tabs->addTab(handsPage, tr("&Hands"));

    // The tables start with the hand groups' size; setLabelHeaders resizes them when another
    // chart's labels take over.
    const int answers = BuiltInCharts::HandGroups().AnswerCount();
    m_ui.confusions = new QTableWidget(answers, answers);
    m_ui.confusions->setObjectName(QStringLiteral("ConfusionTable"));
    m_ui.confusions->setAccessibleName(tr("True group by answered group"));
    m_ui.confusions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui.confusions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui.confusions->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui.confusions->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The signal gives row, then column, which matches showKindsOf: true label first, given label
    // second.
    connect(m_ui.confusions, &QTableWidget::cellClicked, this, &StatisticsWindow::showKindsOf);
    m_ui.confusionKinds = new QListWidget;
    m_ui.confusionKinds->setObjectName(QStringLiteral("ConfusionKinds"));
    m_ui.confusionKinds->setAccessibleName(tr("Hands behind the chosen cell"));
    auto *confusionPage = new QWidget;
    confusionPage->setObjectName(QStringLiteral("ConfusionPage"));
    auto *confusionLayout = new QVBoxLayout(confusionPage);
    m_ui.confusionIntro = new QLabel;
    m_ui.confusionIntro->setObjectName(QStringLiteral("ConfusionIntro"));
    m_ui.confusionIntro->setWordWrap(true);
    confusionLayout->addWidget(m_ui.confusionIntro);
    confusionLayout->addWidget(m_ui.confusions, 3);
    confusionLayout->addWidget(m_ui.confusionKinds, 1);
    m_ui.tabs->addTab(confusionPage, tr("C&onfusions"));

    // The three columns are fixed and just the rows follow the labels, which is why chooseLabels
    // passes false for this table.
    m_ui.groups = new QTableWidget(answers, 3);
    m_ui.groups->setObjectName(QStringLiteral("GroupTable"));
    m_ui.groups->setAccessibleName(tr("Success by group"));
    m_ui.groups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui.groups->setHorizontalHeaderLabels(
        {tr("Answers"), tr("Success"), tr("Median time")});
    m_ui.groups->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui.tabs->addTab(m_ui.groups, tr("&Per group"));

    m_ui.looseTightPage = new QWidget;
    m_ui.looseTightPage->setObjectName(QStringLiteral("LooseTightPage"));
    m_ui.looseTightSummary = new QLabel;
    m_ui.looseTightSummary->setObjectName(QStringLiteral("LooseTightSummary"));
    m_ui.looseTightSummary->setWordWrap(true);
    m_ui.looseTightSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // No rows yet: fillLooseTight makes one for each kind with a slip.
    m_ui.looseTight = new QTableWidget(0, 3);
    m_ui.looseTight->setObjectName(QStringLiteral("LooseTightTable"));
    m_ui.looseTight->setAccessibleName(tr("Hands folded where the chart plays, played where it folds"));
    m_ui.looseTight->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui.looseTight->setHorizontalHeaderLabels({tr("Hand"), tr("Too tight"), tr("Too loose")});
    m_ui.looseTight->horizontalHeaderItem(1)->setToolTip(
        tr("Folded, of the answers where the chart plays the hand"));
    m_ui.looseTight->horizontalHeaderItem(2)->setToolTip(
        tr("Played, of the answers where the chart folds the hand"));
    m_ui.looseTight->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui.looseTight->verticalHeader()->hide();
    auto *looseTightLayout = new QVBoxLayout(m_ui.looseTightPage);
    looseTightLayout->addWidget(m_ui.looseTightSummary);
    looseTightLayout->addWidget(m_ui.looseTight, 1);
    m_ui.tabs->addTab(m_ui.looseTightPage, tr("Too &tight / too loose"));
    // Hidden until chooseLabels finds a fold answer. A hidden tab stays in the tab widget, so
    // indexOf still finds it later.
    m_ui.tabs->setTabVisible(m_ui.tabs->indexOf(m_ui.looseTightPage), false);

    // Qt Charts is loaded now, with the plugin, rather than at every start.
    const LoadedDailyChart loaded = LoadDailyChart(chartPlugin);
    // The factory is null when loading failed, and that null is what fillDaily tests as well.
    m_dailyChart = loaded.factory;
    if (m_dailyChart) {
        m_ui.daily = m_dailyChart->CreateChart();
        m_ui.daily->setObjectName(QStringLiteral("DailyChart"));
        m_ui.daily->setAccessibleName(tr("Answers and success per day"));
    } else {
        qWarning("StatisticsWindow: no chart: %s", qPrintable(loaded.failure));
        auto *missing = new QLabel(tr("The chart cannot be shown: %1").arg(loaded.failure));
        missing->setObjectName(QStringLiteral("DailyChartMissing"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        missing->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The label takes the chart's place, so the tab has a page either way and the reason for
        // the failure can be read and copied there.
        m_ui.daily = missing;
    }
    m_ui.tabs->addTab(m_ui.daily, tr("O&ver time"));

    auto *chartCaption = new QLabel(tr("Ch&art:"));
    chartCaption->setObjectName(QStringLiteral("ChartCaption"));
    // The & in a label's text works as a shortcut only with a buddy; here it moves the focus to
    // the chart chooser.
    chartCaption->setBuddy(m_ui.chartChooser);
    auto *scopeCaption = new QLabel(tr("Show:"));
    scopeCaption->setObjectName(QStringLiteral("ScopeCaption"));
    auto *top = new QHBoxLayout;
    top->addWidget(chartCaption);
    top->addWidget(m_ui.chartChooser);
    scopeCaption->setBuddy(m_ui.scopeChooser); // a screen reader's label for the list
    top->addWidget(scopeCaption);
    top->addWidget(m_ui.scopeChooser);
    top->addStretch();
    top->addWidget(m_ui.exportButton);
    top->addWidget(m_ui.clearButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_ui.tabs, 1);
    layout->addWidget(m_ui.status);
    resize(640, 700);
    // Comes last because it sets texts, headers and tab visibility on the widgets made above. The
    // empty overview adds no labels beyond the chart's own.
    chooseLabels({});
}

// This clock serves the seven-day scope, the due times and the daily chart. What is already shown
// stays as it is until the next refresh, and the function must not be empty, since calling an
// empty std::function throws.
void StatisticsWindow::SetClock(std::function<std::int64_t()> nowMs)
{
    m_nowMs = std::move(nowMs);
}

// Reads the history at once, even while the window is hidden. Setting the index keeps the chooser
// in step when the call does not come from the chooser itself.
void StatisticsWindow::SetScope(StatisticsScope scope)
{
    m_scope = scope;
    m_ui.scopeChooser->setCurrentIndex(int(scope));
    Refresh();
}

void StatisticsWindow::SetCharts(std::vector<HandChart> charts)
{
    // A passed chart with the hand groups' id is dropped before the built-in one goes in at the
    // front, so the built-in chart can be neither replaced nor listed twice.
    std::erase_if(charts, [](const HandChart &chart) { return chart.Id() == BuiltInCharts::HandGroupsId; });
    charts.insert(charts.begin(), BuiltInCharts::HandGroups());
    m_charts = std::move(charts);
    // The new list must be in place first, since the chooser is filled from it. If the chosen id
    // is in neither the charts nor the history any more, the choice falls back to the hand groups
    // here.
    fillChartChooser(m_history.ChartIds());
    // Until a refresh runs, the labels and tables still come from the old list.
    if (isVisible())
        Refresh();
    else
        m_stale = true;
}

// Takes the id of a known chart or of one the history lists. For another id it returns false
// without a refresh.
bool StatisticsWindow::SetChart(const std::string &id)
{
    const QString wanted = Text(id);
    // The chooser may be older than the history, so an id it lacks gets one refill before it is
    // given up.
    if (m_ui.chartChooser->findData(wanted) < 0)
        fillChartChooser(m_history.ChartIds());
    const int index = m_ui.chartChooser->findData(wanted);
    if (index < 0)
        return false;
    // Stored before Refresh, because fillChartChooser sets the chooser's index from it and
    // HistoryScope filters by it.
    m_chartId = id;
    m_ui.chartChooser->setCurrentIndex(index);
    Refresh();
    return true;
}

// Null when the chosen id is known from the history alone, so callers must allow for that. The
// pointer leads into m_charts and holds good only until SetCharts replaces the list.
const HandChart *StatisticsWindow::chosenChart() const
{
    for (const HandChart &chart : m_charts)
        if (chart.Id() == m_chartId)
            return &chart;
    return nullptr;
}

bool StatisticsWindow::showingHandGroups() const
{
    return m_chartId == BuiltInCharts::HandGroupsId;
}

// Lists the known charts first, then the ids that only the history has. The set lets each id in
// once: when two charts share an id the first one is listed, the same one chosenChart finds.
void StatisticsWindow::fillChartChooser(const std::vector<std::string> &idsWithAnswers)
{
    std::vector<std::pair<QString, QString>> entries; // text, id
    std::set<std::string> listed;
    for (const HandChart &chart : m_charts) {
        if (!listed.insert(chart.Id()).second)
            continue;
        // A chart without a name is shown by its id.
        entries.emplace_back(chart.Name().empty() ? Text(chart.Id()) : Text(chart.Name()), Text(chart.Id()));
    }
    for (const std::string &id : idsWithAnswers)
        if (listed.insert(id).second)
            entries.emplace_back(tr("%1 (no chart file)").arg(Text(id)), Text(id));
    // The chosen chart stays chosen while it is there; else the hand groups.
    if (!listed.contains(m_chartId))
        m_chartId = std::string(BuiltInCharts::HandGroupsId);

    QComboBox *chooser = m_ui.chartChooser;
    // The counts are compared first and the loop stops at the first difference, so entries is not
    // indexed past its end.
    bool same = chooser->count() == int(entries.size());
    for (int i = 0; same && i < chooser->count(); ++i)
        same = chooser->itemText(i) == entries[std::size_t(i)].first &&
               chooser->itemData(i).toString() == entries[std::size_t(i)].second;
    if (!same) {
        // Rebuilt only when it changed: it is asked at every refresh, and an
        // open list should not close under the player.
        chooser->clear();
        for (const auto &[text, id] : entries) {
            chooser->addItem(text, id);
            // The id as a tooltip tells apart charts that bear the same name.
            chooser->setItemData(chooser->count() - 1, id, Qt::ToolTipRole);
        }
    }
    // Needed whether or not the list was rebuilt: clear loses the choice, and the fallback above
    // may have changed it. The chosen id is in the list by now, so findData finds it.
    chooser->setCurrentIndex(chooser->findData(Text(m_chartId)));
}

// Compares the whole label, ignoring case and outer spaces: " Fold " matches, "Fold or call" does
// not. The first match is returned as it is written, not trimmed, because fillLooseTight compares
// it letter for letter with the history's labels.
std::optional<std::string> StatisticsWindow::FoldLabel(const std::vector<std::string> &labels)
{
    for (const std::string &label : labels)
        if (Text(label).trimmed().compare(QStringLiteral("fold"), Qt::CaseInsensitive) == 0)
            return label;
    return std::nullopt;
}

// Sets m_labels and m_foldLabel, then everything that depends on them: the texts, the headers and
// whether the too tight / too loose tab is seen. With no chart behind the chosen id, the labels
// come from the overview alone.
void StatisticsWindow::chooseLabels(const StatisticsOverview &overview)
{
    m_labels.clear();
    if (const HandChart *chart = chosenChart())
        for (const ChartAnswer &answer : chart->Answers())
            m_labels.push_back(answer.label);
    if (!showingHandGroups()) {
        // An answer the chart no longer has (its file was edited or is
        // gone) is shown after the chart's own, in order of label.
        std::set<std::string> others;
        for (const ConfusionCell &cell : overview.confusion) {
            others.insert(cell.truthLabel);
            others.insert(cell.givenLabel);
        }
        // Erasing the chart's own labels keeps them from appearing twice. With Raise and Fold in
        // the chart, and Limp and Call also in the history, the list becomes Raise, Fold, Call,
        // Limp.
        for (const std::string &label : m_labels)
            others.erase(label);
        m_labels.insert(m_labels.end(), others.begin(), others.end());
    }
    // Looked up after the extra labels are added, so a fold answer known only from the history
    // counts too.
    m_foldLabel = FoldLabel(m_labels);

    const bool groups = showingHandGroups();
    const QString legend = tr("Blue: mostly wrong · grey: half right · yellow: mostly right · "
                              "light grey: never answered. Pairs on the diagonal, suited above "
                              "it, offsuit below.");
    m_ui.handsLegend->setText(groups ? legend
                                     : legend + QLatin1Char(' ') +
                                           tr("Under each hand the chart's answer, and along its foot "
                                              "the chart's answers in their colours."));
    m_ui.confusionIntro->setText(groups ? tr("Rows: the true group. Columns: the group answered. "
                                             "Each cell: answers, and their share of the row. "
                                             "Click a cell for its hands.")
                                        : tr("Rows: the chart's answer. Columns: the answer given. "
                                             "Each cell: answers, and their share of the row. "
                                             "Click a cell for its hands."));
    m_ui.confusions->setAccessibleName(groups ? tr("True group by answered group")
                                              : tr("The chart's answer by the answer given"));
    m_ui.groups->setAccessibleName(groups ? tr("Success by group") : tr("Success by answer"));
    m_ui.tabs->setTabText(m_ui.tabs->indexOf(m_ui.groups), groups ? tr("&Per group") : tr("&Per answer"));
    m_ui.tabs->setTabVisible(m_ui.tabs->indexOf(m_ui.looseTightPage), m_foldLabel.has_value());
    // These take their sizes from m_labels, so the list must be complete here. They also empty
    // both tables, and the fill methods put the new cells in.
    setLabelHeaders(m_ui.confusions, true);
    setLabelHeaders(m_ui.groups, false);
}

// The argument is an index into m_labels and must be below its size. The icon is a plain square in
// the colour of that answer in the chosen chart.
QIcon StatisticsWindow::labelSwatch(std::size_t label) const
{
    const HandChart *chart = chosenChart();
    const std::optional<int> answer = chart ? chart->FindAnswer(m_labels[label]) : std::nullopt;
    // A label no chart here has gets the colour of no answer.
    QPixmap swatch(12, 12);
    swatch.fill(answer ? AnswerColor(*chart, *answer) : AnswerColor(HandChart(), 0));
    return QIcon(swatch);
}

// Fits a table to m_labels: a row for each label, and a column for each as well in the square
// confusion table. Clearing comes first, so that no cell of another chart is left under the new
// headers.
void StatisticsWindow::setLabelHeaders(QTableWidget *table, bool columnsToo)
{
    const int count = int(m_labels.size());
    table->clearContents();
    table->setRowCount(count);
    if (columnsToo)
        table->setColumnCount(count);
    for (int i = 0; i < count; ++i) {
        // Makes a new item at each call, because a table item can sit in one place only and the
        // row and column headers cannot share it.
        auto header = [&] {
            auto *item = new QTableWidgetItem(Text(m_labels[std::size_t(i)]));
            // The hand groups' numbers need no colour.
            if (!showingHandGroups())
                item->setIcon(labelSwatch(std::size_t(i)));
            return item;
        };
        table->setVerticalHeaderItem(i, header());
        if (columnsToo)
            table->setHorizontalHeaderItem(i, header());
    }
}

// Turns the chosen chart and span into the one filter used for the overview, the hands behind a
// cell, the daily chart and the export. It is built anew at each call, so the seven-day limit
// moves on with the clock.
tarvik::Scope StatisticsWindow::HistoryScope() const
{
    tarvik::Scope scope;
    scope.chartId = m_chartId;
    switch (m_scope) {
    case StatisticsScope::ThisRun:
        // Before the run is written there is nothing of it to show.
        scope.runId = m_history.CurrentRun().value_or(-1);
        break;
    case StatisticsScope::LastSevenDays: {
        // Seven of the player's days: today and the six before.
        const std::int64_t now = m_nowMs();
        // The UTC offset and day start are chosen as in fillDaily, so the scope and the daily
        // chart are given the same idea of a day.
        scope.sinceMs = PlayerDays::SinceLastDays(7, now, UtcOffsetMinutesAt(now),
                                                  PlayerDays::DefaultDayStartHour);
        break;
    }
    // Neither a run nor a start time is set, which leaves the chart as the only limit.
    case StatisticsScope::AllTime:
        break;
    }
    return scope;
}

// Also called when a minimised window is restored; the flag then keeps the history from being read
// again for nothing.
void StatisticsWindow::showEvent(QShowEvent *event)
{
    // A big history takes a good part of a second: read it once per showing
    // at most, and only when something may have changed.
    if (m_stale)
        Refresh();
    QWidget::showEvent(event);
}

// Gathers calls that come close together into one refresh: the first queues a zero timer, and
// those that follow before it fires find m_refreshPending set and return.
void StatisticsWindow::RefreshSoon()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // With the window as its context object, the timer's call is dropped if the window is deleted
    // first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before refreshing, so that a call made during the refresh queues another one
        // instead of being swallowed.
        m_refreshPending = false;
        Refresh();
    });
}

void StatisticsWindow::Refresh()
{
    m_stale = false;
    // The chooser comes before the query because it may fall back to the hand groups, and
    // HistoryScope must carry the id that is finally chosen.
    fillChartChooser(m_history.ChartIds());
    // One pass over the answers for the kinds, the groups and the matrix.
    const StatisticsOverview overview = m_history.Overview(HistoryScope());
    chooseLabels(overview);
    fillHands(overview.kinds);
    fillConfusions(overview.confusion);
    fillGroups(overview.truths);
    fillLooseTight(overview.kindConfusion);
    fillDaily();
    // Asked after the queries, so the sentence gives the history's state as they left it.
    m_ui.status->setText(HistoryStatusText::Sentence(m_history.Status()));
}

// Works in three steps: what the chart says of each kind, then the results of the kinds that have
// answers, then the recall lines. A kind without results keeps the "Never answered" tooltip of the
// first step. The arrays are indexed by the kind's id, so HandKind::Count must not exceed 169.
void StatisticsWindow::fillHands(const std::vector<KindStatistics> &kinds)
{
    const HandChart *chart = chosenChart();
    const bool groups = showingHandGroups();
    std::array<HandCell, 169> cells;
    std::array<QString, 169> heads; // each tooltip's first line
    for (int id = 0; id < HandKind::Count; ++id) {
        const HandKind kind(id);
        HandCell &cell = cells[std::size_t(id)];
        QString &head = heads[std::size_t(id)];
        cell.kind = QString::fromStdString(kind.Text());
        if (groups) {
            // The hand groups are in m_charts at all times, so chart is not null in this branch.
            // The kind's first combo speaks for the whole kind, and the answer's index serves as
            // the group number.
            cell.group = chart->MostFrequent(CombosOf(kind).front());
            head = tr("%1, group %2").arg(cell.kind).arg(cell.group);
        } else if (chart) {
            const std::vector<double> shares = chart->KindShares(kind);
            // Of equal shares max_element gives the first, so an even split shows the answer that
            // stands earlier in the chart. The test against end covers an empty list.
            const auto most = std::max_element(shares.begin(), shares.end());
            if (most != shares.end())
                cell.answer = Text(chart->Answer(int(most - shares.begin())).label);
            // A share's position is also its answer's index in the chart, which gives the colour.
            for (std::size_t i = 0; i < shares.size(); ++i)
                cell.shares.emplace_back(AnswerColor(*chart, int(i)), shares[i]);
            head = tr("%1: %2").arg(cell.kind, SharesText(*chart, shares));
        } else {
            head = cell.kind;
        }
        cell.toolTip = tr("%1\nNever answered").arg(head);
    }
    const std::int64_t now = m_nowMs();
    for (const KindStatistics &stats : kinds) {
        const std::optional<HandKind> kind = HandKind::Parse(stats.kind);
        // A name that Parse does not know has no cell to go to, and a count of zero would be the
        // divisor below.
        if (!kind || stats.answers <= 0)
            continue;
        HandCell &cell = cells[std::size_t(kind->Id())];
        // 3 right of 4 answers gives 0.75.
        cell.accuracy = double(stats.right) / double(stats.answers);
        cell.answers = int(stats.answers);
        // In one pass: a chart's label in the first line is no place marker.
        cell.toolTip = tr("%1\n%2 answers: %3 right, %4 wrong\nMedian time %5\nLast answered %6")
                           .arg(heads[std::size_t(kind->Id())], QString::number(stats.answers),
                                QString::number(stats.right), QString::number(stats.wrong),
                                Seconds(stats.medianAnswerMs), LocalTime(stats.lastAnsweredMs));
    }
    // The memory is the hand groups' drill's.
    if (m_memory && groups) {
        for (int id = 0; id < HandKind::Count; ++id) {
            const HandKind kind(id);
            const std::optional<std::int64_t> due = m_memory->DueAtMs(kind);
            // A kind without a due time keeps its tooltip as it is, with no recall line.
            if (!due)
                continue;
            // Converted to double before dividing, so that parts of a day survive. A time six
            // hours past gives -0.25, which DueText words as due now.
            const double dueInDays = double(*due - now) / double(kDayMs);
            cells[std::size_t(id)].dueInDays = dueInDays;
            cells[std::size_t(id)].toolTip += QLatin1Char('\n') + tr("Recall now %1, %2")
                                                  .arg(Percent(m_memory->RecallNow(kind, now)), DueText(dueInDays));
        }
    }
    m_ui.hands->SetCells(cells);
}

// Gathers the counts in a full square that starts at zero, because a cell's share needs the total
// of its whole row before the first cell of that row can be written.
void StatisticsWindow::fillConfusions(const ConfusionMatrix &cells)
{
    // Rows and columns in the order of the labels; for the hand groups,
    // labels the chart does not have (a newer Tarvik's) are not shown.
    const std::size_t answers = m_labels.size();
    auto place = [this](const std::string &label) -> std::optional<std::size_t> {
        const auto found = std::find(m_labels.begin(), m_labels.end(), label);
        return found == m_labels.end() ? std::nullopt : std::optional(std::size_t(found - m_labels.begin()));
    };
    std::vector<std::vector<std::int64_t>> counts(answers, std::vector<std::int64_t>(answers));
    for (const ConfusionCell &cell : cells) {
        const std::optional<std::size_t> truth = place(cell.truthLabel);
        const std::optional<std::size_t> given = place(cell.givenLabel);
        // A pair with a label outside the list is left out altogether, so it does not count in the
        // row's total either.
        if (truth && given)
            counts[*truth][*given] += cell.count;
    }
    const bool groups = showingHandGroups();
    for (int row = 0; row < int(answers); ++row) {
        std::int64_t rowTotal = 0;
        for (std::int64_t count : counts[std::size_t(row)])
            rowTotal += count;
        const QString truthLabel = Text(m_labels[std::size_t(row)]);
        for (int column = 0; column < int(answers); ++column) {
            const std::int64_t count = counts[std::size_t(row)][std::size_t(column)];
            const QString givenLabel = Text(m_labels[std::size_t(column)]);
            // Counts of 6 and 2 in a row read 75 % and 25 %. A count of zero gives an empty text
            // without dividing, so a row with no answers does not divide by its total of zero.
            auto *item = ReadOnlyItem(
                count == 0 ? QString()
                           : QStringLiteral("%1\n%2").arg(count).arg(Percent(double(count) / double(rowTotal))));
            // On the diagonal the true and the given label are the same, so these cells count the
            // right answers.
            if (row == column) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(QColor(0xE3, 0xF1, 0xE3));
                item->setToolTip(groups ? tr("Group %1 answered right").arg(truthLabel)
                                        : tr("%1 answered right").arg(truthLabel));
            } else {
                item->setToolTip(groups ? tr("Group %1 answered as %2").arg(truthLabel, givenLabel)
                                        : tr("%1 answered as %2").arg(truthLabel, givenLabel));
            }
            // Read with its row and column, and read at all when empty.
            const QString shown =
                count == 0 ? tr("none") : item->text().replace(QLatin1Char('\n'), QStringLiteral(", "));
            // Replaces the bare "none" that ReadOnlyItem gave an empty cell. A filled cell is read
            // as its tooltip followed by, say, "6, 75 %".
            item->setData(Qt::AccessibleTextRole, tr("%1: %2").arg(item->toolTip(), shown));
            m_ui.confusions->setItem(row, column, item);
        }
    }
    // The listed hands belonged to a cell of the previous matrix and would no longer fit the
    // counts now shown.
    m_ui.confusionKinds->clear();
}

// Row and column of the clicked cell are positions in m_labels, which turns them back into the two
// labels the history is asked for.
void StatisticsWindow::showKindsOf(int truth, int given)
{
    m_ui.confusionKinds->clear();
    const int answers = int(m_labels.size());
    if (truth < 0 || truth >= answers || given < 0 || given >= answers)
        return;
    const std::string &truthLabel = m_labels[std::size_t(truth)];
    const std::string &givenLabel = m_labels[std::size_t(given)];
    // Asked of the history at each click, with the scope then in force; the table itself holds
    // counts but no hands.
    const std::vector<KindCount> kinds = m_history.ConfusionKinds(truthLabel, givenLabel, HistoryScope());
    for (const KindCount &kind : kinds)
        m_ui.confusionKinds->addItem(QStringLiteral("%1: %2").arg(QString::fromStdString(kind.kind)).arg(kind.count));
    // An empty cell can be clicked too, and it gets a sentence instead of a blank list.
    if (kinds.empty())
        m_ui.confusionKinds->addItem(showingHandGroups()
                                         ? tr("No answers of group %1 as %2.").arg(Text(truthLabel), Text(givenLabel))
                                         : tr("No answers of %1 as %2.").arg(Text(truthLabel), Text(givenLabel)));
}

// Goes by the labels rather than by the statistics, so each label has a row in the order of the
// headers. A label the statistics lack keeps a default-made LabelStatistics.
void StatisticsWindow::fillGroups(const std::vector<LabelStatistics> &truths)
{
    for (int row = 0; row < int(m_labels.size()); ++row) {
        LabelStatistics stats;
        for (const LabelStatistics &truth : truths) {
            if (truth.label == m_labels[std::size_t(row)])
                stats = truth;
        }
        // Without answers a rate or a median would mean nothing, so those two cells stay empty
        // while the count is still shown.
        const bool any = stats.answers > 0;
        m_ui.groups->setItem(row, 0, ReadOnlyItem(QString::number(stats.answers)));
        m_ui.groups->setItem(row, 1, ReadOnlyItem(any ? Percent(stats.successRate) : QString()));
        m_ui.groups->setItem(row, 2, ReadOnlyItem(any ? Seconds(stats.medianAnswerMs) : QString()));
    }
}

// Sorts answers by what the chart says: where it plays the hand, a fold is too tight; where it
// folds, another answer is too loose. Rows and summary are emptied before the test for a fold
// label, so nothing of an earlier chart stays behind.
void StatisticsWindow::fillLooseTight(const std::vector<KindConfusion> &cells)
{
    m_ui.looseTight->setRowCount(0);
    m_ui.looseTightSummary->clear();
    if (!m_foldLabel)
        return;
    struct Tally {
        std::int64_t played = 0; // answers where the chart plays the hand
        std::int64_t folded = 0; // of those, folded: too tight
        std::int64_t folds = 0;  // answers where the chart folds it
        std::int64_t playedAnyway = 0; // of those, played: too loose
    };
    std::map<std::string, Tally> kinds;
    Tally total;
    for (const KindConfusion &cell : cells) {
        const bool chartFolds = cell.truthLabel == *m_foldLabel;
        const bool givenFolds = cell.givenLabel == *m_foldLabel;
        // Each count goes both to its own kind and to the total, so the summary and the rows rest
        // on the same numbers. A kind met for the first time starts with a tally of zeros.
        for (Tally *tally : {&kinds[cell.kind], &total}) {
            // Three answers of Fold where the chart says Raise add 3 to played and to folded. Two
            // answers of Raise where it says Fold add 2 to folds and to playedAnyway.
            if (chartFolds) {
                tally->folds += cell.count;
                tally->playedAnyway += givenFolds ? 0 : cell.count;
            } else {
                tally->played += cell.count;
                tally->folded += givenFolds ? cell.count : 0;
            }
        }
    }
    // Gives "3 of 10", or an empty text when there were no such answers, so that "0 of 0" does not
    // appear.
    auto share = [](std::int64_t part, std::int64_t whole) {
        return whole == 0 ? QString() : tr("%1 of %2").arg(part).arg(whole);
    };
    // With a whole of zero the other sentence is used, which also avoids dividing by zero.
    auto sentence = [](std::int64_t part, std::int64_t whole, const QString &some, const QString &none) {
        return whole == 0 ? none : some.arg(part).arg(whole).arg(Percent(double(part) / double(whole)));
    };
    m_ui.looseTightSummary->setText(
        sentence(total.folded, total.played, tr("Too tight: folded %1 of %2 answers where the chart plays (%3)."),
                 tr("Too tight: no answers where the chart plays."))
        + QLatin1Char('\n') +
        sentence(total.playedAnyway, total.folds,
                 tr("Too loose: played %1 of %2 answers where the chart folds (%3)."),
                 tr("Too loose: no answers where the chart folds.")));

    // The kinds with a slip either way, the most slips first, then in the
    // order of the kinds.
    std::vector<std::pair<std::string, Tally>> slips;
    for (const auto &[kind, tally] : kinds)
        if (tally.folded + tally.playedAnyway > 0)
            slips.emplace_back(kind, tally);
    // Ranks a kind by its id when the slips are equal. A name that Parse does not know gets
    // HandKind::Count, one past the last id, and so comes after the known kinds.
    auto order = [](const std::string &kind) {
        const std::optional<HandKind> known = HandKind::Parse(kind);
        return known ? known->Id() : HandKind::Count;
    };
    // Two unknown names with equal slips compare as equal; the stable sort then leaves them as the
    // map had them, in order of name.
    std::stable_sort(slips.begin(), slips.end(), [&](const auto &a, const auto &b) {
        const std::int64_t aSlips = a.second.folded + a.second.playedAnyway;
        const std::int64_t bSlips = b.second.folded + b.second.playedAnyway;
        if (aSlips != bSlips)
            return aSlips > bSlips;
        return order(a.first) < order(b.first);
    });
    m_ui.looseTight->setRowCount(int(slips.size()));
    for (int row = 0; row < int(slips.size()); ++row) {
        const auto &[kind, tally] = slips[std::size_t(row)];
        m_ui.looseTight->setItem(row, 0, ReadOnlyItem(Text(kind)));
        // A row needs a slip in one column only. The other may read "0 of 5", or stay empty when
        // the chart gives no such answers for the kind.
        m_ui.looseTight->setItem(row, 1, ReadOnlyItem(share(tally.folded, tally.played)));
        m_ui.looseTight->setItem(row, 2, ReadOnlyItem(share(tally.playedAnyway, tally.folds)));
    }
}

void StatisticsWindow::fillDaily()
{
    // Without a factory m_ui.daily is the label made in createControls, not a chart that could be
    // filled.
    if (!m_dailyChart)
        return;
    // The chart always covers the last 30 days; the scope narrows it further.
    // The player's days, on today's clock.
    const std::int64_t now = m_nowMs();
    m_dailyChart->Fill(m_ui.daily, m_history.ByDay(DaysShown, now, UtcOffsetMinutesAt(now),
                                                   PlayerDays::DefaultDayStartHour, HistoryScope()));
}

// Writes the answers of the chosen chart and scope, not the whole history. A failure is told to
// the player here, so callers need not show a message of their own.
bool StatisticsWindow::ExportTo(const QString &fileName)
{
    // An existing file is emptied on opening, so its old contents are gone even if the export then
    // fails. Binary mode leaves the line ends as ExportCsv writes them.
    std::ofstream out(fileName.toStdString(), std::ios::binary | std::ios::trunc);
    // The chain stops at the first step that fails. The flush belongs to it because buffered text
    // may meet a full disk only when it is really written out.
    const bool written = out && m_history.ExportCsv(out, HistoryScope()) && out.flush();
    if (!written) {
        QMessageBox::warning(this, windowTitle(),
                             tr("Tarvik could not write the answers to %1.").arg(fileName));
    }
    return written;
}

void StatisticsWindow::exportAfterAsking()
{
    // One chart's answers under a name of its own, made safe as its file's is.
    QString suggested = QStringLiteral("tarvik-answers.csv");
    if (!showingHandGroups()) {
        std::string name = ChartStore::FileNameFor(m_chartId);
        // Cuts the chart file's extension off so that .csv can follow. The name must be at least
        // as long as the extension, or the unsigned subtraction would wrap around.
        name.resize(name.size() - ChartStore::Extension.size());
        suggested = QStringLiteral("tarvik-answers-%1.csv").arg(Text(name));
    }
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Export answers"), suggested,
                                                          tr("CSV files (*.csv)"));
    // An empty name means the dialog was cancelled. The result of ExportTo can be ignored, as it
    // has already shown its own warning.
    if (!fileName.isEmpty())
        ExportTo(fileName);
}

// Returns true only when the player agreed and the history reported success; a cancelled question
// changes nothing.
bool StatisticsWindow::ClearAfterAsking()
{
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    tr("Delete every answer in the history? This cannot be undone."),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("ClearHistoryQuestion"));
    // With Cancel as the default button, pressing Enter at once keeps the answers.
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Yes)
        return false;
    const bool cleared = m_history.Clear();
    // Runs even when clearing failed, so that the tables and the status line show what the history
    // holds now.
    Refresh();
    // Sent after the refresh, so whoever listens finds this window already up to date, and not
    // sent at all when clearing failed.
    if (cleared)
        emit historyCleared();
    return cleared;
}

} // namespace tarvik
