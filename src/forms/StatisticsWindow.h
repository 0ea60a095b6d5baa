#pragma once

#include "forms/DailyChart.h"
#include "history/Statistics.h"
#include "trainer/HandChart.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QIcon;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace tarvik {

class HandAccuracyGrid;
class History;
class MemoryModel;

// Which answers the statistics cover.
enum class StatisticsScope { ThisRun, LastSevenDays, AllTime };

// "Statistics": where the player stands, from the answer history. Not modal;
// the drill goes on beside it and it follows the answers as they come. It
// shows one chart's answers at a time, the hand groups first; every view and
// the export follow the chart and the scope chosen.
//   Hands       the 13 x 13 kinds coloured by accuracy, details in tooltips
//   Confusions  true group by answered group; a cell lists its hand kinds
//   Per group   success rate and median answer time of each group (of each
//               answer, for another chart)
//   Too tight / too loose
//               for a chart with a fold answer: per kind, how often it was
//               folded where the chart plays it and played where it folds
//   Over time   answers per day and the day's success rate, last 30 days
//
// A chart's fold answer is the one labelled "Fold", in any case: not its
// default answer, which is no fold in the hand groups ("0", no group) nor
// in a chart that defends ("Call"). A chart whose file is gone is still shown
// by its id, from the labels its answers carry.
class StatisticsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int DaysShown = 30;

    // The history and the memory must outlive the window; memory, the hand
    // groups' (its due times show with them alone), may be null.
    // The chart comes from the plugin in chartPlugin (see DailyChart.h);
    // without it the "Over time" tab says why and the rest works.
    StatisticsWindow(History &history, const MemoryModel *memory, QWidget *parent = nullptr,
                     const QString &chartPlugin = DailyChartPlugin());

    // Where "now" comes from; the system clock unless a test sets another.
    void SetClock(std::function<std::int64_t()> nowMs);

    StatisticsScope CurrentScope() const { return m_scope; }
    void SetScope(StatisticsScope scope);

    // The charts to choose from, as the charts folder holds them; the hand
    // groups are always offered first, and charts that have answers but no
    // chart here any more by their id.
    void SetCharts(std::vector<HandChart> charts);
    // The chosen chart's id, as the history keeps it.
    const std::string &CurrentChart() const { return m_chartId; }
    // False, and nothing changed, for a chart neither given nor answered.
    bool SetChart(const std::string &id);

    // The label of the chart's answer that folds, if it has one.
    static std::optional<std::string> FoldLabel(const std::vector<std::string> &labels);

    // Reads everything again from the history.
    void Refresh();
    // Refreshes soon, once, however many answers come in meanwhile.
    void RefreshSoon();

    // Writes the answers in scope as CSV; false, with the reason shown, when
    // the file cannot be written.
    bool ExportTo(const QString &fileName);
    // Asks, then empties the history; true when it was emptied.
    bool ClearAfterAsking();

    struct Controls {
        QComboBox *chartChooser = nullptr;
        QComboBox *scopeChooser = nullptr;
        QPushButton *exportButton = nullptr;
        QPushButton *clearButton = nullptr;
        QLabel *status = nullptr;
        QTabWidget *tabs = nullptr;
        HandAccuracyGrid *hands = nullptr;
        QLabel *handsLegend = nullptr;
        QTableWidget *confusions = nullptr;
        QListWidget *confusionKinds = nullptr;
        QLabel *confusionIntro = nullptr;
        QTableWidget *groups = nullptr;
        // Hidden for a chart without a fold answer.
        QWidget *looseTightPage = nullptr;
        QLabel *looseTightSummary = nullptr;
        QTableWidget *looseTight = nullptr;
        // The chart's view (a QChartView, named "DailyChart"), or a label
        // saying why there is no chart.
        QWidget *daily = nullptr;
    };
    const Controls &Ui() const { return m_ui; }

signals:
    // The history was emptied: whatever was derived from it is stale.
    void historyCleared();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls(const QString &chartPlugin);
    void showKindsOf(int truth, int given);
    void exportAfterAsking();
    tarvik::Scope HistoryScope() const;
    // The chosen chart, or null when no file holds it any more.
    const HandChart *chosenChart() const;
    bool showingHandGroups() const;
    void fillChartChooser(const std::vector<std::string> &idsWithAnswers);
    // The rows and columns of the tables: the chart's labels in its order,
    // then (but for the hand groups) those its answers carry and it lacks.
    void chooseLabels(const StatisticsOverview &overview);
    QIcon labelSwatch(std::size_t label) const;
    void setLabelHeaders(QTableWidget *table, bool columnsToo);
    void fillHands(const std::vector<KindStatistics> &kinds);
    void fillConfusions(const ConfusionMatrix &cells);
    void fillGroups(const std::vector<LabelStatistics> &truths);
    void fillLooseTight(const std::vector<KindConfusion> &cells);
    void fillDaily();

    History &m_history;
    const MemoryModel *m_memory;
    std::function<std::int64_t()> m_nowMs;
    // The hand groups first.
    std::vector<HandChart> m_charts;
    std::string m_chartId;
    std::vector<std::string> m_labels;
    std::optional<std::string> m_foldLabel;
    // All time first: a new run has no answers of its own yet.
    StatisticsScope m_scope = StatisticsScope::AllTime;
    Controls m_ui;
    DailyChartFactory *m_dailyChart = nullptr; // null when its plugin did not load
    bool m_refreshPending = false;
    // Answers came while the window was hidden, or it was never filled.
    bool m_stale = true;
};

} // namespace tarvik
