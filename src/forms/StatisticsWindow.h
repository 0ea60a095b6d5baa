#pragma once

#include "forms/DailyChart.h"
#include "history/Statistics.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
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
// the drill goes on beside it and it follows the answers as they come.
//   Hands       the 13 x 13 kinds coloured by accuracy, details in tooltips
//   Confusions  true group by answered group; a cell lists its hand kinds
//   Per group   success rate and median answer time of each group
//   Over time   answers per day and the day's success rate, last 30 days
class StatisticsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int DaysShown = 30;

    // The history and the memory must outlive the window; memory may be null.
    // The chart comes from the plugin in chartPlugin (see DailyChart.h);
    // without it the "Over time" tab says why and the rest works.
    StatisticsWindow(History &history, const MemoryModel *memory, QWidget *parent = nullptr,
                     const QString &chartPlugin = DailyChartPlugin());

    // Where "now" comes from; the system clock unless a test sets another.
    void SetClock(std::function<std::int64_t()> nowMs);

    StatisticsScope CurrentScope() const { return m_scope; }
    void SetScope(StatisticsScope scope);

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
        QComboBox *scopeChooser = nullptr;
        QPushButton *exportButton = nullptr;
        QPushButton *clearButton = nullptr;
        QLabel *status = nullptr;
        QTabWidget *tabs = nullptr;
        HandAccuracyGrid *hands = nullptr;
        QTableWidget *confusions = nullptr;
        QListWidget *confusionKinds = nullptr;
        QTableWidget *groups = nullptr;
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
    void fillHands(const std::vector<KindStatistics> &kinds);
    void fillConfusions(const ConfusionMatrix &cells);
    void fillGroups(const std::vector<LabelStatistics> &truths);
    void fillDaily();

    History &m_history;
    const MemoryModel *m_memory;
    std::function<std::int64_t()> m_nowMs;
    // All time first: a new run has no answers of its own yet.
    StatisticsScope m_scope = StatisticsScope::AllTime;
    Controls m_ui;
    DailyChartFactory *m_dailyChart = nullptr; // null when its plugin did not load
    bool m_refreshPending = false;
    // Answers came while the window was hidden, or it was never filled.
    bool m_stale = true;
};

} // namespace tarvik
