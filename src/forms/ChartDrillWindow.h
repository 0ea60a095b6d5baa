#pragma once

// The drill of any chart, in a window of its own beside the main window.
//
//   ChartStore (src/session)    the charts to choose from
//   DrillSession                one per chosen chart: the trainer, the history,
//                               the memory of the chart's kinds
//   ChartDrillWindow            words the state; after an answer shows the
//                               verdict and the cell on the KindMap, waits the
//                               pause (or a key) and deals
//
// The options of each chart (grading, dealing) are remembered under its id.

#include "session/DrillSession.h"
#include "trainer/ChartGrading.h"

#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tarvik {

class CardWidget;
class History;
class KindMap;
class StringGrid;

// What is remembered of one chart's drill.
struct ChartDrillOptions {
    GradingRule grading;
    bool skipAlwaysFolded = false;
    bool weightBorder = false;
    bool weakHands = false;

    friend bool operator==(const ChartDrillOptions &, const ChartDrillOptions &) = default;
};

class ChartDrillWindow : public QWidget {
    Q_OBJECT

public:
    // How many times as often the border kinds come when weighted.
    static constexpr int BorderWeight = 3;
    static constexpr int DefaultPauseMs = 800;
    static constexpr int MaxPauseMs = 5000;

    struct Controls {
        QComboBox *chartChooser = nullptr;   // ChartChooser
        QLabel *nameLabel = nullptr;         // ChartName
        QLabel *scenarioLabel = nullptr;     // ChartScenario
        QLabel *noHandLabel = nullptr;       // NoHandLabel: why nothing is dealt
        CardWidget *firstCard = nullptr;     // FirstCard
        CardWidget *secondCard = nullptr;    // SecondCard
        QLabel *numberLabel = nullptr;       // RandomNumber
        // In the chart's order of answers.
        std::vector<QPushButton *> answerButtons; // AnswerButton0, 1 ...
        QPushButton *nextButton = nullptr;   // NextHandButton
        QLabel *verdictLabel = nullptr;      // Verdict
        KindMap *kindMap = nullptr;          // KindMap
        QLabel *cellLabel = nullptr;         // CellContent
        QLabel *equityLabel = nullptr;       // HandEquity
        QLabel *rightLabel = nullptr;        // RightCount
        QLabel *wrongLabel = nullptr;        // WrongCount
        QLabel *rateLabel = nullptr;         // SuccessRate
        QLabel *streakLabel = nullptr;       // Streak
        StringGrid *errorTable = nullptr;    // LastErrors
        QComboBox *gradingList = nullptr;    // Grading
        QSpinBox *anyPlayedShare = nullptr;  // AnyPlayedShare, percent
        QCheckBox *skipFoldedCheck = nullptr; // SkipAlwaysFolded
        QCheckBox *borderCheck = nullptr;    // WeightBorder
        QCheckBox *weakHandsCheck = nullptr; // WeakHands
        QSpinBox *pauseBox = nullptr;        // Pause, milliseconds
    };

    // Lists the charts of the folder and drills the one drilled last (else
    // the first). The random source and the clock must outlive the window.
    ChartDrillWindow(std::filesystem::path chartsFolder, RandomSource &random,
                     const Clock &clock = SystemClock::Instance(), QWidget *parent = nullptr);
    ~ChartDrillWindow() override;

    const Controls &Ui() const { return m_ui; }
    // The drill of the chosen chart; null when the folder gave none.
    DrillSession *Session() { return m_session.get(); }

    // Where answers are kept; must outlive the window. Null: held.
    void SetHistory(History *history);
    // The history was emptied elsewhere: the chart's memory goes too.
    void HistoryCleared();

    // Reads the folder again, keeping the chart drilled if it is still there.
    void reloadCharts();
    // Drills the chart of this id; false when the list has none.
    bool chooseChart(const QString &id);
    // Answers the hand on the table; nothing while none is, or while the
    // verdict waits for the next hand.
    void answer(int index);
    // Deals at once, cutting the pause short.
    void nextHand();
    void setPauseMs(int ms);
    int PauseMs() const { return m_pauseMs; }
    bool WaitingForNextHand() const { return m_waiting; }

    // The answer a typed text gives: the chart's own keys, then (when no key
    // of the chart is a digit) 1, 2, 3 ... by place, then an answer's first
    // letter where no other answer starts with it.
    static std::optional<int> AnswerOfText(const HandChart &chart, const QString &text);
    // "Right: Raise", "Wrong: AJo is Raise 70 %, Fold 30 % — you answered Call".
    static QString VerdictText(const HandChart &chart, const AnswerRecord &record);
    // "Raise 70 %, Fold 30 %", or the one label of a pure cell.
    static QString CellText(const HandChart &chart, Combo combo);
    // "Equity 67.0 % against a random hand", then, for a chart with a versus
    // range, "48.3 % against the versus range (sampled, ± 0.4 %)".
    static QString EquityText(const HandChart &chart, Combo combo);

    static ChartDrillOptions LoadOptions(const QString &chartId);
    static void SaveOptions(const QString &chartId, const ChartDrillOptions &options);

signals:
    // An answer was scored and kept.
    void answered();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void rebuildAnswerButtons();
    void startChart(int listIndex);
    void applyOptions();
    void optionsChanged();
    void deal();
    void showScore(bool errorRowPushed = false);
    void showNoHand(const QString &why);
    void onAnswerClicked();
    bool handleKey(QKeyEvent *event);

    std::filesystem::path m_folder;
    RandomSource &m_random;
    const Clock &m_clock;
    History *m_history = nullptr;
    std::vector<HandChart> m_charts;
    // The drilled chart, a copy the session can hold on to while the list changes.
    std::unique_ptr<HandChart> m_chart;
    std::unique_ptr<DrillSession> m_session;
    ChartDrillOptions m_options;
    Controls m_ui;
    QTimer m_nextTimer;
    int m_pauseMs = DefaultPauseMs;
    bool m_handOnTable = false;
    bool m_waiting = false;
    bool m_showingOptions = false;
};

} // namespace tarvik
