#pragma once

// The main window: the whole drill of the hand groups on one painted
// background, a view over the session.
//
//   DrillSession (src/session)  the answer kept in the history and the memory
//       |
//   Trainer (src/trainer)       the hand, the filters, the score, as values
//       ^
//       | Answer(n) -> AnswerOutcome; State(); Deal() -> DealResult
//       |
//   MainWindow                  words and colours the state (DrillPresentation),
//                               lets the verdict be painted, then deals and
//                               places the two CardWidgets
//
// One answer: an answer button (onAnswerClicked) or a keypad digit (the event
// filter, onAnswerKey) -> DrillSession::Answer -> showState() -> the verdict is
// painted -> DrillSession::Deal -> showHand() moves the cards onto the new hand.

#include "forms/Preferences.h"
#include "platform/StringGrid.h"
#include "session/DrillSession.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarvik {

class CardWidget;
class ChartDrillWindow;
class History;
class PictureButton;
class PictureCheckBox;
class PictureView;
class SecondaryWindows;
class StatisticsWindow;
class ChartsWindow;
class VersionCheck;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize FullClientSize{700, 435};
    static constexpr QSize CompactClientSize{300, 255};
    static constexpr QSize ExpandedClientSize{692, 433};

    // Every control, each with its design name as objectName (in the comments).
    struct Controls {
        PictureView *background = nullptr;       // Image1
        QLabel *verdictLabel = nullptr;          // GroupLabel
        QLabel *lastGroupLabel = nullptr;        // LastGrpLbl
        QLabel *rightCaption = nullptr;          // Label5
        QLabel *rightCountLabel = nullptr;       // RightAnswers
        QLabel *wrongCaption = nullptr;          // Label6
        QLabel *wrongCountLabel = nullptr;       // WrongAnswers
        QLabel *successCaption = nullptr;        // Label3
        QLabel *successRateLabel = nullptr;      // SuccessLabel
        QLabel *forceCardCaption = nullptr;      // Label4
        QLabel *cardPacksCaption = nullptr;      // Label1
        QLabel *hintLabel = nullptr;             // TutorLabel
        QLabel *compactCaption = nullptr;        // ShrinkLGLabel
        QLabel *compactVerdictLabel = nullptr;   // ShrinkLG
        // Indexed by the chart's answer each gives: for the hand groups [0]
        // is ZeroButton, [1] to [8] are Button2 to Button9.
        std::vector<QPushButton *> answerButtons;
        QPushButton *checkGroupButton = nullptr; // Button10
        QPushButton *resetButton = nullptr;      // ResetButton
        // Never shown. Deals a new hand when clicked, and, as the first
        // windowed control created, marks where the cards stack: under it.
        QPushButton *hiddenDealButton = nullptr;        // Button1
        QPushButton *hiddenRecordErrorButton = nullptr; // ErrTableBtn, never shown
        QComboBox *forceCardList = nullptr;      // ForceCard
        QComboBox *cardPacksList = nullptr;      // CardPacks
        PictureCheckBox *discardZeroCheck = nullptr; // DisableZero
        PictureCheckBox *pairsOnlyCheck = nullptr;   // PairsOnly
        PictureCheckBox *suitedOnlyCheck = nullptr;  // SuitedOnly
        StringGrid *errorTable = nullptr;        // StringGrid1
        PictureButton *shrinkButton = nullptr;   // ShrinkBtn
        PictureButton *expandButton = nullptr;   // ExpandBtn
        PictureView *homePageLink = nullptr;     // Image2
        QAction *exitAction = nullptr;           // Exit1
        // The Train menu, between File and Help: additions of Tarvik's own.
        QAction *statisticsAction = nullptr;       // Statistics1
        QAction *drillWeakHandsAction = nullptr;   // DrillWeakHands1
        QAction *numberRowAnswersAction = nullptr; // NumberRowAnswers1
        QAction *drillChartAction = nullptr;       // DrillChartAction
        QAction *chartsAction = nullptr;           // ChartsAction
        QAction *homePageAction = nullptr;       // Web1
        QAction *oddsTableAction = nullptr;      // OddsTable1
        QAction *aboutAction = nullptr;          // About1
        // The two cards of the hand; created on the first showing.
        CardWidget *firstCard = nullptr;         // FFirstCard
        CardWidget *secondCard = nullptr;        // FSecondCard
    };

    // Builds the design, sized to the background, score at zero, over the
    // session's drill of the hand groups. The session must outlive the window.
    explicit MainWindow(DrillSession &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    const Controls &Ui() const { return m_ui; }

    DrillSession &Session() { return m_session; }
    const DrillSession &Session() const { return m_session; }
    const Trainer &Core() const { return m_session.Drill(); }

    // The windows that the Help menu opens; start-up hands them over. They
    // must outlive the main window's use of them.
    void SetSecondaryWindows(SecondaryWindows *windows) { m_secondaryWindows = windows; }

    // Where the newer-version check asks; the home page unless changed.
    void SetVersionCheckAddress(const QString &homePageUrl) { m_versionCheckAddress = homePageUrl; }
    // A check whose request start-up sent ahead: the first check takes its
    // answer instead of asking, if it asked where the window would.
    void SetVersionCheck(std::unique_ptr<VersionCheck> check);

    // Where scored answers are kept from now on; the memory of the hand
    // kinds is restored from it, and answers given meanwhile go to it. Must
    // outlive the window.
    void SetHistory(History *history);
    // The statistics window, once it has been opened.
    StatisticsWindow *Statistics() const;
    // The charts window, once it has been opened.
    ChartsWindow *Charts() const;

    // The drill of a chart of the charts folder, once it has been opened.
    ChartDrillWindow *ChartDrill() const;

    // The client area (the menu bar and the frame excluded).
    QSize ClientSize() const;

    // Runs on the first showing, before the window is placed and seen: makes
    // the cards, deals the first hand and checks for a newer version. A
    // caller may also run it itself before show().
    void prepareFirstShowing();
    void checkNewerVersion();

    // Handlers, public so that a caller can run them as the user would.
    void onAnswerClicked();
    void onAnswerKey(int keypadDigit);
    void setNumberRowAnswers(bool on);
    void setDrillWeakHands(bool on);
    void showStatistics();
    // Opens the chart drill, on the chart of this id when there is one.
    void showChartDrill(const QString &chartId = {});
    void showCharts();
    void checkGroup();
    void resetScore();
    void onDiscardZeroClicked();
    void onPairsOnlyClicked();
    void onSuitedOnlyClicked();
    void onForceCardChosen(int index);
    void onCardPacksChosen(int index);
    void shrink();
    void expand();
    void openHomePage();
    void exit();
    void showOddsTable();
    void showAbout();
    void dealNextHand();
    void recordError();
    void errorTableCellColor(QObject *sender, int row, int col, GridDrawState state,
                             CellAlignment &alignment, bool &multiLine, QBrush &brush, CellFont &font);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the drill's state: each control whose text or colour changed.
    void showState(bool errorRowPushed = false, bool verdictGiven = false);
    // After a deal: the new hand on the table, or the message that none can be dealt.
    void showDeal(DealResult result);
    void showDeal(std::optional<DealResult> result);
    void answered(const AnswerOutcome &outcome);

    void createControls();
    void resetToDesign();
    void createMenu();
    void connectHandlers();
    void setClientSize(QSize size);
    void placeCard(CardWidget *card, const PlayingCard &face, QPoint at);
    void focusZeroButtonIfEnabled();
    QPushButton *firstAnswerButton() const;

    DrillSession &m_session;
    // What the controls show now, to touch only what an operation changed.
    DrillState m_shown;
    Controls m_ui;
    Preferences m_preferences;
    bool m_numberRowAnswers = false;
    History *m_history = nullptr;
    QPointer<StatisticsWindow> m_statisticsWindow;
    QPointer<ChartDrillWindow> m_chartDrillWindow;
    QPointer<ChartsWindow> m_chartsWindow;
    QWidget *m_client = nullptr;
    SecondaryWindows *m_secondaryWindows = nullptr;
    QString m_versionCheckAddress;
    std::unique_ptr<VersionCheck> m_versionCheck;
    bool m_firstShowingPrepared = false;
    bool m_activatedOnce = false;
};

} // namespace tarvik
