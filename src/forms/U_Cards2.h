#pragma once

// The main window: the whole drill on one painted background.
//
//   TTrainer (src/trainer)  the hand, the filters, the score and every output,
//       |                   each named after the control below that shows it
//       | TrainerView: OutputChanged / HandDealt / NoHandCanPass / ProcessMessages
//       v
//   TForm1                  shows each output the moment the core sets it and
//                           places the two TCard controls after every deal
//
// One answer: NumButtonClick (or a keypad digit through NumButtonKeyDown and
// KeypadAnswer) -> SubmitAnswer -> outputs change -> ProcessMessages paints the
// verdict -> DealHand -> HandDealt moves the cards onto the new hand.

#include "platform/TEmiStringGrid.h"
#include "trainer/Trainer.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarvik {

class TAboutForm;
class TBitBtn;
class TCard;
class TImage;
class TNMHTTP;
class TPCheck;
class TTableForm;

class TForm1 : public QMainWindow, private TrainerView {
    Q_OBJECT

public:
    static constexpr QSize FullClientSize{700, 435};
    static constexpr QSize CompactClientSize{300, 255};
    static constexpr QSize ExpandedClientSize{692, 433};

    // Builds the design and runs FormCreate.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TTrainer &Trainer() { return FTrainer; }
    const TTrainer &Trainer() const { return FTrainer; }

    // The windows that the Help menu opens; start-up hands them over.
    void SetSecondaryWindows(TAboutForm *about, TTableForm *table);

    // Where the newer-version check asks; the home page unless changed.
    void SetVersionCheckAddress(const QString &homePageUrl) { m_versionCheckAddress = homePageUrl; }

    // The client area (the menu bar and the frame excluded).
    QSize ClientSize() const;

    // Start-up handlers. FormShow runs on the first showing, before the window
    // is placed and seen; a caller may also run it itself before show().
    void FormCreate();
    void FormShow();
    void CheckNewerVersion();

    // Event handlers, named after their controls.
    void NumButtonClick();
    void NumButtonKeyDown(QObject *sender, int key);
    void Button10Click();
    void ResetButtonClick();
    void DisableZeroClick();
    void PairsOnlyClick();
    void SuitedOnlyClick();
    void ForceCardChange(int index);
    void CardPacksChange(int index);
    void ShrinkBtnClick();
    void ExpandBtnClick();
    void Image2Click();
    void Web1Click();
    void Exit1Click();
    void OddsTable1Click();
    void About1Click();
    void Button1Click();
    void ErrTableBtnClick();
    void StringGrid1GetCellColor(QObject *Sender, int ARow, int ACol, TGridDrawState AState,
                                 TCellAlignment &Alignment, bool &MultiLine, QBrush &ABrush,
                                 TCellFont &AFont);

    // The controls, by their component names.
    TImage *Image1 = nullptr;
    QLabel *GroupLabel = nullptr;
    QLabel *LastGrpLbl = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *RightAnswers = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *WrongAnswers = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *SuccessLabel = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *TutorLabel = nullptr;
    QLabel *ShrinkLGLabel = nullptr;
    QLabel *ShrinkLG = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *ZeroButton = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *ResetButton = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *ErrTableBtn = nullptr;
    QComboBox *ForceCard = nullptr;
    QComboBox *CardPacks = nullptr;
    TPCheck *DisableZero = nullptr;
    TPCheck *PairsOnly = nullptr;
    TPCheck *SuitedOnly = nullptr;
    TEmiStringGrid *StringGrid1 = nullptr;
    TBitBtn *ShrinkBtn = nullptr;
    TBitBtn *ExpandBtn = nullptr;
    TImage *Image2 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Web1 = nullptr;
    QAction *OddsTable1 = nullptr;
    QAction *About1 = nullptr;
    TNMHTTP *NMHTTP1 = nullptr;

    // The two cards of the hand; created by FormShow.
    TCard *FFirstCard = nullptr;
    TCard *FSecondCard = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // TrainerView
    void OutputChanged(Output output) override;
    void HandDealt() override;
    void NoHandCanPass() override;
    void ProcessMessages() override;

    void CreateControls();
    void CreateMenu();
    void ConnectHandlers();
    void SetClientSize(QSize size);
    void PlaceCard(TCard *card, const TPlayingCard &face, QPoint at);
    void FocusZeroButtonIfEnabled();

    TTrainer FTrainer;
    QWidget *m_client = nullptr;
    QWidget *m_lowestWindowedControl = nullptr;
    QPointer<TAboutForm> m_aboutForm;
    QPointer<TTableForm> m_tableForm;
    QString m_versionCheckAddress;
    bool m_formShown = false;
    bool m_activatedOnce = false;
};

} // namespace tarvik
