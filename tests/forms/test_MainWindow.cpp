/*
 * Drives the main window as a user would, with mouse clicks and key presses, and reads the results
 * from its widgets and from the trainer's state behind them. The fixture opens a fresh window for
 * each case with a chosen hand on the table. Hands are queued in a scripted random source and
 * taken in order by the deals, so a test must queue a hand before the action that deals it. The
 * cases cover the design, answering, painting, filters, the compact window and the error table.
 */
#include "FormTestSupport.h"
#include "cards/CardWidget.h"
#include "forms/MainWindow.h"
#include "platform/PictureButton.h"
#include "platform/PictureCheckBox.h"
#include "platform/PictureView.h"
#include "platform/StringGrid.h"
#include "support/ScreenPixels.h"
#include "trainer/Combo.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace tarvik {
namespace {

using test::Card;
using test::MessageBoxCloser;
using test::ScriptedRandom;

// Reads the colour from the palette rather than from pixels, so the result does not depend on how
// the font is drawn.
QColor TextColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// A main window shown and active, its first hand chosen by the test.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs before each case; a case that needs another hand or a second run calls Open again and
    // gets a new window.
    void SetUp() override
    {
        // Each case starts from a first run's choices.
        Preferences preferences;
        // The choices outlive a window, as the number row test below relies on, so they must be
        // set before Open or an earlier case could leak into this one.
        preferences.SetNumberRowAnswers(false);
        preferences.SetDrillWeakHands(false);
        Open(Card(9, Spades), Card(9, Hearts));
    }

    // Opens a fresh window with this hand on the table; a hand that is no pair
    // is dealt after switching "Pairs Only" off.
    void Open(const PlayingCard &first, const PlayingCard &second)
    {
        // Destroys the old window before the new one is made, so the two do not exist side by
        // side.
        form.reset();
        // A new window starts with "Pairs Only" on, so its first hand has to be a pair. For a hand
        // such as 7 and ace, a pair of tens is dealt first as a stopgap.
        const bool pair = first.value == second.value;
        // The first showing deals the first hand.
        random.PushHand(pair ? first : Card(10, Spades), pair ? second : Card(10, Hearts));
        form = test::ShowMainWindow(random);
        form->activateWindow();
        // Key presses and focus checks need an active window; being visible is not enough.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        if (!pair) {
            // The click lands near the left end of the 153 by 19 check box, at about half its
            // height.
            QTest::mouseClick(form->Ui().pairsOnlyCheck, Qt::LeftButton, {}, QPoint(8, 9));
            ASSERT_FALSE(form->Ui().pairsOnlyCheck->Checked());
            // Queued only after the switch is off, so that the explicit deal on the next line is
            // the one that takes it.
            random.PushHand(first, second);
            form->dealNextHand();
            // The cases expect to start with the focus on the "1" button, and the click on the
            // check box may have moved it.
            form->Ui().answerButtons[1]->setFocus();
        }
        // Confirms that the script and the deals kept in step; otherwise later checks would be
        // made against the wrong hand.
        ASSERT_EQ(form->Core().FirstCard(), first);
        ASSERT_EQ(form->Core().SecondCard(), second);
    }

    // Clicks an answer button; the next deal brings `next`.
    void ClickAnswer(QPushButton *button, const PlayingCard &nextFirst = Card(13, Spades),
                     const PlayingCard &nextSecond = Card(13, Hearts))
    {
        // The answer deals within the click, so the next hand has to be waiting already. Without
        // arguments that is a pair of kings, which is group 1.
        random.PushHand(nextFirst, nextSecond);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The sum counts scored answers whether right or wrong, so a test can ask if a key was taken
    // as an answer without knowing the hand's group.
    int Answers() const { return form->Core().State().right + form->Core().State().wrong; }

    // Declared before the window, and so destroyed after it, because the window is shown with this
    // source.
    ScriptedRandom random = ScriptedRandom::ThenSeeded(7);
    std::unique_ptr<MainWindow> form;
};

// --- The design ----------------------------------------------------------

struct ControlCase {
    // The widget's object name, used to find it. It is also the name of the test case, so it must
    // be unique and hold only letters, digits and underscores.
    const char *name;
    QRect geometry; // an empty size: sized to its text, only the place is fixed
    // Null means the text is not compared; an empty string means the control must show no text.
    const char *text;
    // Visibility in relation to the main window, as it stands at start in the full-size layout.
    bool visible;
};

// Joins the fixture with the parameter, so each control is checked in a window of its own.
class MainWindowDesign : public MainWindowTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(MainWindowDesign, ControlSitsAtItsPlaceWithItsText)
{
    const ControlCase &c = GetParam();
    auto *widget = form->findChild<QWidget *>(QString::fromLatin1(c.name));
    ASSERT_NE(widget, nullptr) << c.name << " is missing";
    // The position is relative to the parent widget, not to the screen.
    EXPECT_EQ(widget->pos(), c.geometry.topLeft()) << c.name;
    // A zero width or height counts as empty. GroupLabel, with {416, 118, 0, 0}, is therefore
    // checked for its place only, since its size follows the font.
    if (!c.geometry.size().isEmpty()) {
        EXPECT_EQ(widget->size(), c.geometry.size()) << c.name;
    }
    EXPECT_EQ(widget->isVisibleTo(form.get()), c.visible) << c.name;

    // Stays empty for a widget of none of the four types below, so such a row should carry a null
    // text unless empty is what it expects.
    QString text;
    if (auto *label = qobject_cast<QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        text = button->text();
    else if (auto *check = qobject_cast<PictureCheckBox *>(widget))
        text = check->Caption();
    else if (auto *list = qobject_cast<QComboBox *>(widget))
        text = list->currentText();
    if (c.text) {
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.name;
    }
}

// The last argument names each case after its control, so a failure can be run alone by that name.
INSTANTIATE_TEST_SUITE_P(
    Controls, MainWindowDesign,
    ::testing::Values(
        ControlCase{"Image1", {0, 0, 700, 435}, nullptr, true},
        ControlCase{"GroupLabel", {416, 118, 0, 0}, "", true},
        ControlCase{"LastGrpLbl", {307, 120, 91, 20}, "Last Group ", true},
        ControlCase{"Label5", {312, 160, 0, 0}, "Right", true},
        ControlCase{"RightAnswers", {416, 160, 0, 0}, "0", true},
        ControlCase{"Label6", {312, 184, 0, 0}, "Wrong", true},
        ControlCase{"WrongAnswers", {416, 184, 0, 0}, "0", true},
        ControlCase{"Label3", {312, 224, 0, 0}, "Success: ", true},
        ControlCase{"SuccessLabel", {416, 224, 0, 0}, "0%", true},
        ControlCase{"Label4", {184, 336, 0, 0}, "Force Card", true},
        ControlCase{"Label1", {184, 368, 0, 0}, "Card Packs", true},
        ControlCase{"TutorLabel", {472, 320, 217, 73},
                    "Click on the group's number to which the preflop hand belongs.", true},
        ControlCase{"ShrinkLGLabel", {16, 160, 265, 33}, "Last Group", false},
        ControlCase{"ShrinkLG", {208, 158, 0, 0}, "", false},
        ControlCase{"Button2", {80, 192, 41, 25}, "1", true},
        ControlCase{"Button3", {136, 192, 41, 25}, "2", true},
        ControlCase{"Button4", {192, 192, 41, 25}, "3", true},
        ControlCase{"Button5", {248, 192, 41, 25}, "4", true},
        ControlCase{"Button6", {80, 224, 41, 25}, "5", true},
        ControlCase{"Button7", {136, 224, 41, 25}, "6", true},
        ControlCase{"Button8", {192, 224, 41, 25}, "7", true},
        ControlCase{"Button9", {248, 224, 41, 25}, "8", true},
        ControlCase{"ZeroButton", {8, 192, 57, 57}, "0", true},
        ControlCase{"Button10", {304, 64, 145, 25}, "Check Group", true},
        ControlCase{"ResetButton", {304, 32, 145, 25}, "Reset", true},
        ControlCase{"Button1", {128, 16, 75, 33}, "Button1", false},
        ControlCase{"ErrTableBtn", {128, 64, 75, 25}, "ErrTableBtn", false},
        ControlCase{"ForceCard", {272, 328, 145, 28}, "None", true},
        ControlCase{"CardPacks", {272, 360, 145, 28}, "None", true},
        ControlCase{"DisableZero", {40, 320, 153, 19}, "Discard Group 0", true},
        ControlCase{"PairsOnly", {40, 344, 153, 19}, "Pairs Only", true},
        ControlCase{"SuitedOnly", {40, 368, 137, 19}, "Suited Only", true},
        ControlCase{"StringGrid1", {472, 32, 209, 275}, nullptr, true},
        ControlCase{"ShrinkBtn", {653, 2, 27, 27}, nullptr, true},
        ControlCase{"ExpandBtn", {267, 2, 27, 27}, nullptr, false},
        ControlCase{"Image2", {472, 392, 217, 41}, nullptr, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ListsHoldTheirItemsInOrder)
{
    // The order matters beyond the display: choosing "Ace", item 1, must set forced rank 1, and
    // "Picture Cards", item 3, must set pack filter 3, as the list choice test below checks.
    const QStringList force = {"None", "Ace", "2", "3", "4", "5", "6", "7", "8", "9", "Ten", "Jack", "Queen", "King"};
    const QStringList packs = {"None", "Aces and Kings", "Queens and Jacks", "Picture Cards", "Number Cards"};
    for (auto [list, items] : {std::pair{form->Ui().forceCardList, force}, std::pair{form->Ui().cardPacksList, packs}}) {
        QStringList actual;
        for (int i = 0; i < list->count(); ++i)
            actual << list->itemText(i);
        EXPECT_EQ(actual, items) << list->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, MenuEntriesCarryTheirAccessKeys)
{
    // text() returns the ampersand that marks x as the access key; the other three entries have
    // none.
    EXPECT_EQ(form->Ui().exitAction->text(), "E&xit");
    EXPECT_EQ(form->Ui().homePageAction->text(), "Home Page");
    EXPECT_EQ(form->Ui().oddsTableAction->text(), "Odds Table");
    EXPECT_EQ(form->Ui().aboutAction->text(), "About");
}

TEST_F(MainWindowTest, TabOrderRunsThroughTheFocusableControls)
{
    // Names the controls in the order Tab reaches them. "ZeroButton" follows "Button9" although it
    // is index 0 of the answer buttons, and the hidden "ExpandBtn" is left out.
    const QStringList expected = {"Button2", "Button3", "Button4", "Button5", "Button6", "Button7",
                                  "Button8", "Button9", "ZeroButton", "Button10", "ResetButton", "ForceCard",
                                  "CardPacks", "StringGrid1", "DisableZero", "PairsOnly", "SuitedOnly",
                                  "ShrinkBtn"};
    QStringList actual;
    // Index 1 is the button named "Button2", the first name expected.
    QWidget *widget = form->Ui().answerButtons[1];
    for (int i = 0; i < expected.size(); ++i) {
        actual << widget->objectName();
        // The focus chain also holds labels and hidden or disabled widgets, which Tab passes over,
        // so they are skipped here. The chain is a ring, so the search ends at the latest when it
        // returns to the widget it started from.
        do
            widget = widget->nextInFocusChain();
        while (!(widget->isVisibleTo(form.get()) && widget->isEnabled() && widget->focusPolicy() & Qt::TabFocus));
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(MainWindowTest, StartState)
{
    EXPECT_EQ(form->ClientSize(), QSize(700, 435));
    EXPECT_TRUE(form->Ui().verdictLabel->text().isEmpty());
    EXPECT_TRUE(form->Ui().compactVerdictLabel->text().isEmpty());
    EXPECT_TRUE(form->Ui().hintLabel->isVisible());
    EXPECT_FALSE(form->Ui().discardZeroCheck->Checked());
    // Open depends on this: it clicks the box once to switch it off before dealing a hand that is
    // no pair.
    EXPECT_TRUE(form->Ui().pairsOnlyCheck->Checked());
    EXPECT_FALSE(form->Ui().suitedOnlyCheck->Checked());
    EXPECT_TRUE(form->Ui().answerButtons[0]->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->Ui().answerButtons[1]) << "the \"1\" button has the focus";
    EXPECT_EQ(form->Ui().errorTable->Cells(0, 0), "Hand");
    EXPECT_EQ(form->Ui().errorTable->Cells(1, 0), "Sol");
    EXPECT_EQ(form->Ui().errorTable->Cells(2, 0), "Err");
    // Row 0 holds the titles, so the empty rows start at 1.
    for (int row = 1; row < 10; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_TRUE(form->Ui().errorTable->Cells(col, row).isEmpty());
    // The same light green is checked as drawn pixels, QColor(153, 255, 153), in the error table
    // test further down. Red and blue are equal, so their byte order does not matter here.
    EXPECT_EQ(form->Ui().errorTable->Color(), ColorValue(0x99FF99));
    EXPECT_EQ(form->windowTitle(), "Tarvik");
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// --- Answering -----------------------------------------------------------

TEST_F(MainWindowTest, RightAnswerEndToEnd)
{
    ClickAnswer(form->Ui().answerButtons[3]); // 99 is group 3
    EXPECT_EQ(form->Ui().verdictLabel->text(), "3");
    EXPECT_EQ(TextColor(form->Ui().verdictLabel), QColor(0, 128, 0));
    EXPECT_EQ(form->Ui().compactVerdictLabel->text(), "3");
    EXPECT_EQ(TextColor(form->Ui().compactVerdictLabel), QColor(0, 128, 0));
    EXPECT_EQ(form->Ui().rightCountLabel->text(), "1");
    EXPECT_EQ(form->Ui().wrongCountLabel->text(), "0");
    // The calculated rate has a space before the sign, unlike the "0%" the label holds at start.
    EXPECT_EQ(form->Ui().successRateLabel->text(), "100 %");
    EXPECT_EQ(form->Ui().lastGroupLabel->text(), "Last Group ");
    EXPECT_FALSE(form->Ui().hintLabel->isVisible());
    // A right answer must not add a row to the error table.
    EXPECT_TRUE(form->Ui().errorTable->Cells(0, 1).isEmpty());
}

TEST_F(MainWindowTest, WrongAnswerEndToEnd)
{
    Open(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    ClickAnswer(form->Ui().answerButtons[3]);
    EXPECT_EQ(form->Ui().verdictLabel->text(), "5");
    EXPECT_EQ(TextColor(form->Ui().verdictLabel), QColor(255, 0, 0));
    EXPECT_EQ(form->Ui().wrongCountLabel->text(), "1");
    EXPECT_EQ(form->Ui().successRateLabel->text(), "0 %");
    // The hand is written in dealt order, 7 before ace, with "s" for suited. The next two columns
    // hold the right group, 5, and the group answered, 3.
    EXPECT_EQ(form->Ui().errorTable->Cells(0, 1), "7As");
    EXPECT_EQ(form->Ui().errorTable->Cells(1, 1), "5");
    EXPECT_EQ(form->Ui().errorTable->Cells(2, 1), "3");

    // The tutorial label stays gone, also after a reset.
    QTest::mouseClick(form->Ui().resetButton, Qt::LeftButton);
    EXPECT_FALSE(form->Ui().hintLabel->isVisible());
}

// Records what a label showed each time it was painted, and the first card then.
class PaintLog : public QObject {
public:
    // The log watches the label through an event filter. Label and card must both outlive it,
    // which holds for a local log because the fixture owns the window.
    PaintLog(QLabel *label, const CardWidget *card) : m_label(label), m_card(card) { label->installEventFilter(this); }
    ~PaintLog() override { m_label->removeEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // A filter sees the event before the label does, so what is recorded is the text about to
        // be painted together with the card on the table at that moment.
        if (event->type() == QEvent::Paint)
            paints.push_back({m_label->text(), m_card->Value()});
        // False passes the event on; returning true would swallow the paint and the label would
        // stay stale.
        return false;
    }

    std::vector<std::pair<QString, int>> paints;

private:
    QLabel *m_label;
    const CardWidget *m_card;
};

TEST_F(MainWindowTest, VerdictIsPaintedBeforeTheNextHandIsDealt)
{
    Open(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    // Installed after Open, so the paints of the opening window are not recorded.
    PaintLog log(form->Ui().verdictLabel, form->Ui().firstCard);
    ClickAnswer(form->Ui().answerButtons[3], Card(2, Spades), Card(2, Hearts));
    // Looks for the text "5" painted while the first card was still the 7. If the window dealt
    // before painting, the log would hold "5" with 2 instead and the search would fail. Other
    // paints may be logged too, so their number is not checked.
    EXPECT_NE(std::find(log.paints.begin(), log.paints.end(), std::pair<QString, int>{"5", 7}), log.paints.end())
        << "the group was not painted while the answered hand was still on the table";
    EXPECT_EQ(form->Ui().firstCard->Value(), 2);
}

TEST_F(MainWindowTest, CardsArePlacedInFrontAfterEveryDeal)
{
    // The answer itself does not matter here; it only brings the queens, whose faces are checked
    // below.
    ClickAnswer(form->Ui().answerButtons[1], Card(12, Clubs), Card(12, Hearts));
    for (auto [card, at, face] : {std::tuple{form->Ui().firstCard, QPoint(50, 50), Card(12, Clubs)},
                                  std::tuple{form->Ui().secondCard, QPoint(150, 50), Card(12, Hearts)}}) {
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->pos(), at);
        EXPECT_EQ(card->size(), QSize(71, 96));
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->Value(), face.value);
        EXPECT_EQ(card->Suit(), face.suit);
        EXPECT_FALSE(card->ShowDeck());
    }
    // In front of the picture and the labels: the widget under each card's
    // centre is the card itself.
    QWidget *client = form->centralWidget();
    // The centres follow from the places and the 71 by 96 size: 50 + 35 = 85 and 50 + 48 = 98, and
    // 150 + 35 = 185 for the second card. childAt returns the topmost visible child at that point.
    EXPECT_EQ(client->childAt(QPoint(85, 98)), form->Ui().firstCard);
    EXPECT_EQ(client->childAt(QPoint(185, 98)), form->Ui().secondCard);
}

struct KeyCase {
    const char *name;
    Qt::Key key;
    // Decides where a digit came from: the keypad and the number row send the same key, told apart
    // by KeypadModifier.
    Qt::KeyboardModifiers modifiers;
    bool discardZero;
    // The group the key should answer with, not whether that answer is right.
    int answer; // -1: no answer
    bool numberRow = false; // "Answer with the number row" on
};

class KeypadAnswers : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeypadAnswers, AnswerThroughTheFocusedButton)
{
    const KeyCase &c = GetParam();
    // Set in both directions, so each case states its own choice instead of relying on the
    // default.
    form->Ui().numberRowAnswersAction->setChecked(c.numberRow);
    if (c.discardZero) {
        // Switching the box on deals a hand, so one is queued for it; this also replaces the nines
        // by eights.
        random.PushHand(Card(8, Spades), Card(8, Hearts));
        QTest::mouseClick(form->Ui().discardZeroCheck, Qt::LeftButton, {}, QPoint(8, 9));
        ASSERT_TRUE(form->Ui().discardZeroCheck->Checked());
        form->Ui().answerButtons[1]->setFocus();
    }
    ASSERT_EQ(QApplication::focusWidget(), form->Ui().answerButtons[1]);
    // Worked out before the key press, because the answer deals a new hand and the old one would
    // be lost.
    const int group = *form->Core().Chart().PureAnswer(Combo::Of(form->Core().FirstCard(), form->Core().SecondCard()));
    random.PushHand(Card(13, Spades), Card(13, Hearts));
    QTest::keyClick(form->Ui().answerButtons[1], c.key, c.modifiers);

    // A refused key must leave the score untouched, so there is no row or count left to examine.
    if (c.answer < 0) {
        EXPECT_EQ(Answers(), 0) << c.name;
        return;
    }
    ASSERT_EQ(Answers(), 1) << c.name;
    // A right answer leaves no row in the error table, so it is seen in the score instead. With
    // the nines, group 3, "keypad3" ends here, while "keypad0" must leave "0" in the Err column.
    if (c.answer == group) {
        EXPECT_EQ(form->Core().State().right, 1);
    } else {
        EXPECT_EQ(form->Ui().errorTable->Cells(2, 1), QString::number(c.answer));
    }
}

// The rows come in pairs around the number row choice: a plain 3 is refused while it is off and
// answers 3 while it is on. Key 9 has no group, and 0 is refused while group 0 is discarded, from
// either source.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeypadAnswers,
    ::testing::Values(KeyCase{"keypad3", Qt::Key_3, Qt::KeypadModifier, false, 3},
                      KeyCase{"keypad0", Qt::Key_0, Qt::KeypadModifier, false, 0},
                      KeyCase{"keypad8", Qt::Key_8, Qt::KeypadModifier, false, 8},
                      KeyCase{"keypad9_never", Qt::Key_9, Qt::KeypadModifier, false, -1},
                      KeyCase{"main_keyboard3_never", Qt::Key_3, Qt::NoModifier, false, -1},
                      KeyCase{"keypad0_while_discarding", Qt::Key_0, Qt::KeypadModifier, true, -1},
                      KeyCase{"keypad1_while_discarding", Qt::Key_1, Qt::KeypadModifier, true, 1},
                      KeyCase{"keypad_shift_ctrl_ignored", Qt::Key_4, Qt::KeypadModifier | Qt::ControlModifier,
                              false, 4},
                      KeyCase{"number_row3", Qt::Key_3, Qt::NoModifier, false, 3, true},
                      KeyCase{"number_row8", Qt::Key_8, Qt::NoModifier, false, 8, true},
                      KeyCase{"number_row9_never", Qt::Key_9, Qt::NoModifier, false, -1, true},
                      KeyCase{"number_row0_while_discarding", Qt::Key_0, Qt::NoModifier, true, -1, true},
                      KeyCase{"number_row1_while_discarding", Qt::Key_1, Qt::NoModifier, true, 1, true},
                      KeyCase{"keypad3_with_number_row", Qt::Key_3, Qt::KeypadModifier, false, 3, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, KeypadAnswersFromCheckGroupAndResetButNotFromAList)
{
    // A button that is not an answer button passes keypad digits on as answers too.
    form->Ui().checkGroupButton->setFocus();
    random.PushHand(Card(13, Spades), Card(13, Hearts));
    QTest::keyClick(form->Ui().checkGroupButton, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(Answers(), 1);

    // The list may use the digit for its own selection; what counts is that the total stays at 1.
    // No hand is queued, as no answer should deal.
    form->Ui().forceCardList->setFocus();
    QTest::keyClick(form->Ui().forceCardList, Qt::Key_5, Qt::KeypadModifier);
    form->Ui().discardZeroCheck->setFocus();
    QTest::keyClick(form->Ui().discardZeroCheck, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(Answers(), 1);
}

TEST_F(MainWindowTest, NumberRowAnswersOnlyWhereTheKeypadDoes)
{
    form->Ui().numberRowAnswersAction->setChecked(true);
    form->Ui().forceCardList->setFocus();
    // The number row obeys the same focus rule as the keypad, so digits typed into a list do not
    // score by accident.
    QTest::keyClick(form->Ui().forceCardList, Qt::Key_5);
    form->Ui().discardZeroCheck->setFocus();
    QTest::keyClick(form->Ui().discardZeroCheck, Qt::Key_5);
    EXPECT_EQ(Answers(), 0) << "a list or a check box takes no answer";

    // The digit on "Reset" must answer, not reset: the count would otherwise stay at zero.
    form->Ui().resetButton->setFocus();
    random.PushHand(Card(13, Spades), Card(13, Hearts));
    QTest::keyClick(form->Ui().resetButton, Qt::Key_5);
    EXPECT_EQ(Answers(), 1);
}

TEST_F(MainWindowTest, NumberRowChoiceIsOffAtFirstAndRememberedBetweenRuns)
{
    EXPECT_FALSE(form->Ui().numberRowAnswersAction->isChecked()) << "off until the user turns it on";
    // trigger() acts like a choice from the menu and flips the check mark, so the window's
    // handling of it runs too.
    form->Ui().numberRowAnswersAction->trigger();
    EXPECT_TRUE(form->Ui().numberRowAnswersAction->isChecked());

    // A fresh window stands in for a new run of the program.
    Open(Card(9, Spades), Card(9, Hearts));
    EXPECT_TRUE(form->Ui().numberRowAnswersAction->isChecked()) << "a new run remembers the choice";
    random.PushHand(Card(13, Spades), Card(13, Hearts));
    // A check mark alone would not prove that the choice is in force, so a plain 2 has to answer
    // as well.
    QTest::keyClick(form->Ui().answerButtons[1], Qt::Key_2);
    EXPECT_EQ(Answers(), 1);

    // Switching off has to be remembered as well as switching on.
    form->Ui().numberRowAnswersAction->trigger();
    Open(Card(9, Spades), Card(9, Hearts));
    EXPECT_FALSE(form->Ui().numberRowAnswersAction->isChecked());
}

TEST_F(MainWindowTest, SpaceAndEnterClickTheFocusedAnswerButton)
{
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        form->Ui().answerButtons[5]->setFocus();
        random.PushHand(Card(9, Spades), Card(9, Hearts));
        // Key_Enter is the keypad's Enter and comes with the keypad modifier; it must click the
        // button and not be dropped as a keypad key that is no digit. Key_Return is the main one.
        QTest::keyClick(form->Ui().answerButtons[5], key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    // Each of the three keys gives one answer. All are wrong, since the nines are group 3, so the
    // first error row shows 5.
    EXPECT_EQ(Answers(), 3);
    EXPECT_EQ(form->Ui().errorTable->Cells(2, 1), "5");
}

// A second click already queued when the first answer processes messages is
// scored against the same hand.
TEST_F(MainWindowTest, QueuedAnswerIsScoredAgainstTheSameHand)
{
    Open(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    // Two hands are needed because both answers deal: the inner one takes the twos and the outer
    // one, finishing later, the threes.
    random.PushHand(Card(2, Spades), Card(2, Hearts));
    random.PushHand(Card(3, Spades), Card(3, Hearts));
    // Only posts the click. It waits in the event queue until the direct click on the next line
    // processes events part of the way through its work.
    QMetaObject::invokeMethod(form->Ui().answerButtons[2], &QPushButton::click, Qt::QueuedConnection);
    form->Ui().answerButtons[1]->click();
    // Both 2 and 1 are wrong for group 5, so two errors are expected. Had the queued click come
    // after a deal, the second row would name another hand.
    EXPECT_EQ(form->Core().State().wrong, 2);
    EXPECT_EQ(form->Ui().errorTable->Cells(0, 1), "7As");
    EXPECT_EQ(form->Ui().errorTable->Cells(0, 2), "7As");
    // Rows fill from the top, so the inner answer, 2, stands above the outer answer, 1: the first
    // answer is recorded only after it has processed the waiting events.
    EXPECT_EQ(form->Ui().errorTable->Cells(2, 1), "2") << "the queued answer ran inside the first one";
    EXPECT_EQ(form->Ui().errorTable->Cells(2, 2), "1");
    EXPECT_EQ(form->Ui().firstCard->Value(), 3) << "the interrupted answer deals again";
}

// --- What the answers leave on screen ---------------------------------------------

// Labels sized to their text at start ("0", "0%", nothing) must grow with it.
TEST_F(MainWindowTest, ScoreLabelsGrowWithTheirTexts)
{
    const auto &ui = form->Ui();
    // The structure behind ui belongs to the window, so these pointers hold as long as no new
    // window is opened in this test.
    const std::vector<QLabel *> labels = {ui.verdictLabel, ui.compactVerdictLabel, ui.rightCountLabel,
                                          ui.wrongCountLabel, ui.successRateLabel};
    const auto expectWholeTexts = [&] {
        for (QLabel *label : labels) {
            // Measures the text in the label's own font and compares it with the room inside its
            // margins, so the check holds for whatever font is installed.
            const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(needed, label->contentsRect().width())
                << label->objectName().toStdString() << " clips \"" << label->text().toStdString() << "\"";
        }
    };

    // 99 is group 3 and every later hand, KK, group 1: ten right, then ten wrong.
    ClickAnswer(ui.answerButtons[3]);
    ASSERT_EQ(ui.successRateLabel->text(), "100 %");
    expectWholeTexts();
    // Nine more right answers on kings bring the count to ten, the first number with two digits;
    // ten wrong answers then do the same for the other label.
    for (int i = 0; i < 9; ++i)
        ClickAnswer(ui.answerButtons[1]);
    for (int i = 0; i < 10; ++i)
        ClickAnswer(ui.answerButtons[2]);
    ASSERT_EQ(ui.rightCountLabel->text(), "10");
    ASSERT_EQ(ui.wrongCountLabel->text(), "10");
    expectWholeTexts();
}

// grab() paints anew; the window's backing store holds what the screen shows.
TEST_F(MainWindowTest, WrongAnswerReachesTheErrorTableOnScreen)
{
    Open(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    // Lets the paints of the opening window finish first, so that what changes on screen
    // afterwards comes from the answer.
    test::SettleEvents();
    StringGrid *grid = form->Ui().errorTable;
    ClickAnswer(form->Ui().answerButtons[3]);
    test::SettleEvents();
    ASSERT_EQ(grid->Cells(0, 1), "7As");

    // CellRect takes column, then row, so this spans the three cells of the first error row.
    const QRect row = grid->CellRect(0, 1).united(grid->CellRect(2, 1));
    // A grab shows the row as it should look even if the window was not repainted. Any difference
    // therefore means the change did not reach the screen. The image is cut in pixels, which match
    // the grid's units at a pixel ratio of 1.
    EXPECT_EQ(test::DifferingPixels(test::OnScreen(grid, row), grid->grab().toImage().copy(row)), 0)
        << "the screen does not show the new error row";
}

// --- Check Group, Reset, filters ----------------------------------------------

TEST_F(MainWindowTest, CheckGroupThenReset)
{
    // Checking shows the group in black, under "This Group ", and neither scores nor deals. The
    // compact window's caption keeps its own wording.
    QTest::mouseClick(form->Ui().checkGroupButton, Qt::LeftButton);
    EXPECT_EQ(form->Ui().verdictLabel->text(), "3");
    EXPECT_EQ(TextColor(form->Ui().verdictLabel), QColor(0, 0, 0));
    EXPECT_EQ(form->Ui().lastGroupLabel->text(), "This Group ");
    EXPECT_EQ(form->Ui().compactCaption->text(), "Last Group");
    EXPECT_EQ(Answers(), 0);

    ClickAnswer(form->Ui().answerButtons[1]); // wrong: 1 for group 3
    EXPECT_EQ(form->Ui().lastGroupLabel->text(), "Last Group ");
    QTest::mouseClick(form->Ui().resetButton, Qt::LeftButton);
    EXPECT_EQ(form->Ui().rightCountLabel->text(), "0");
    EXPECT_EQ(form->Ui().wrongCountLabel->text(), "0");
    // With no answers left the rate must still read as a number, written in the calculated form
    // with the space.
    EXPECT_EQ(form->Ui().successRateLabel->text(), "0 %");
    // Reset does not clear the verdict: 3 belongs to the nines answered before, although kings are
    // on the table by now. Only its colour goes from red to black.
    EXPECT_EQ(form->Ui().verdictLabel->text(), "3");
    EXPECT_EQ(TextColor(form->Ui().verdictLabel), QColor(0, 0, 0));
    EXPECT_TRUE(form->Ui().errorTable->Cells(0, 1).isEmpty());
}

TEST_F(MainWindowTest, DiscardGroupZeroDisablesTheZeroButtonAndDeals)
{
    // Queued before the click, since switching the box on deals at once.
    random.PushHand(Card(4, Spades), Card(4, Hearts));
    QTest::mouseClick(form->Ui().discardZeroCheck, Qt::LeftButton, {}, QPoint(8, 9));
    EXPECT_TRUE(form->Ui().discardZeroCheck->Checked());
    EXPECT_FALSE(form->Ui().answerButtons[0]->isEnabled());
    EXPECT_EQ(form->Core().FirstCard(), Card(4, Spades)) << "a new hand is dealt";

    // Enter on the focused box passes its unchanged state: on, so it deals again.
    form->Ui().discardZeroCheck->setFocus();
    random.PushHand(Card(6, Spades), Card(6, Hearts));
    QTest::keyClick(form->Ui().discardZeroCheck, Qt::Key_Return);
    EXPECT_TRUE(form->Ui().discardZeroCheck->Checked());
    EXPECT_EQ(form->Core().FirstCard(), Card(6, Spades));

    // No hand is queued here because switching off must not deal; the sixes have to stay.
    QTest::mouseClick(form->Ui().discardZeroCheck, Qt::LeftButton, {}, QPoint(8, 9));
    EXPECT_TRUE(form->Ui().answerButtons[0]->isEnabled());
    EXPECT_EQ(form->Core().FirstCard(), Card(6, Spades)) << "switching off keeps the hand";
}

TEST_F(MainWindowTest, AListChoiceResetsTheOtherListWithoutRunningItsHandler)
{
    // QComboBox emits activated when the user chooses, not when the program sets the index, so
    // these spies count real choices only.
    QSignalSpy packsChosen(form->Ui().cardPacksList, &QComboBox::activated);
    QSignalSpy forceChosen(form->Ui().forceCardList, &QComboBox::activated);

    form->Ui().cardPacksList->setFocus();
    random.PushHand(Card(12, Spades), Card(12, Hearts));
    QTest::keyClick(form->Ui().cardPacksList, Qt::Key_Down); // "Aces and Kings": 99 does not fit
    QTest::keyClick(form->Ui().cardPacksList, Qt::Key_Down); // "Queens and Jacks": QQ fits
    QTest::keyClick(form->Ui().cardPacksList, Qt::Key_Down); // "Picture Cards": QQ fits
    ASSERT_EQ(packsChosen.count(), 3);
    // The filter's number equals the item's position in the list, with 0 for "None".
    EXPECT_EQ(int(form->Core().CardPackFilter()), 3);

    form->Ui().forceCardList->setFocus();
    QTest::keyClick(form->Ui().forceCardList, Qt::Key_Down); // "Ace": QQ holds none
    EXPECT_EQ(form->Ui().forceCardList->currentText(), "Ace");
    EXPECT_EQ(form->Ui().cardPacksList->currentText(), "None");
    EXPECT_EQ(int(form->Core().CardPackFilter()), 0);
    EXPECT_EQ(int(form->Core().ForcedRankFilter()), 1);
    // Had resetting the list run its handler, the two lists could reset each other in turn and the
    // choice of "Ace" would be lost.
    EXPECT_EQ(packsChosen.count(), 3) << "the program's reset to None is no choice";
    EXPECT_EQ(forceChosen.count(), 1);
    const auto &hand = form->Core();
    // No hand is queued for this deal, so the test asks only for an ace in either place.
    EXPECT_TRUE(hand.FirstCard().value == 1 || hand.SecondCard().value == 1);
}

TEST_F(MainWindowTest, PairsAndSuitedTogetherTellTheUserAndKeepTheHand)
{
    // Made before the clicks, because a message box waits for an answer and would hold up the test
    // inside the click.
    MessageBoxCloser closer;
    // Both switches on leave nothing to deal: two cards of one rank in one suit would be the same
    // card twice.
    QTest::mouseClick(form->Ui().suitedOnlyCheck, Qt::LeftButton, {}, QPoint(8, 9));
    ASSERT_TRUE(form->Ui().suitedOnlyCheck->Checked());
    QTest::mouseClick(form->Ui().answerButtons[1], Qt::LeftButton);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].title, "Tarvik");
    EXPECT_TRUE(closer.seen[0].text.contains("Pairs Only"));
    EXPECT_TRUE(closer.seen[0].text.contains("Suited Only"));
    EXPECT_EQ(form->Core().FirstCard(), Card(9, Spades));
    EXPECT_EQ(form->Ui().firstCard->Value(), 9);
    EXPECT_EQ(Answers(), 1) << "the answer itself still counts";

    // One switch off and the drill goes on.
    QTest::mouseClick(form->Ui().pairsOnlyCheck, Qt::LeftButton, {}, QPoint(8, 9));
    // Ace and five of clubs are suited but no pair, so they can be dealt only now that "Pairs
    // Only" is off.
    random.PushHand(Card(1, Clubs), Card(5, Clubs));
    QTest::mouseClick(form->Ui().answerButtons[1], Qt::LeftButton);
    EXPECT_EQ(form->Core().FirstCard(), Card(1, Clubs));
    // Still one message: the deal went through without a second warning.
    EXPECT_EQ(closer.seen.size(), 1u);
}

// --- The compact window --------------------------------------------------------

TEST_F(MainWindowTest, CompactWindowAndBack)
{
    for (bool discardZero : {false, true}) {
        SCOPED_TRACE(discardZero ? "Discard Group 0 on" : "Discard Group 0 off");
        // A fresh window for each round, so the second does not start from the size and focus left
        // by the first.
        Open(Card(9, Spades), Card(9, Hearts));
        if (discardZero) {
            random.PushHand(Card(8, Spades), Card(8, Hearts));
            QTest::mouseClick(form->Ui().discardZeroCheck, Qt::LeftButton, {}, QPoint(8, 9));
        }
        // Sets the focus explicitly, so the check below shows where shrinking itself moves it.
        form->Ui().shrinkButton->setFocus();
        QTest::mouseClick(form->Ui().shrinkButton, Qt::LeftButton);
        EXPECT_EQ(form->ClientSize(), QSize(300, 255));
        EXPECT_TRUE(form->Ui().expandButton->isVisible());
        EXPECT_TRUE(form->Ui().compactCaption->isVisible());
        EXPECT_TRUE(form->Ui().compactVerdictLabel->isVisible());
        // Shrinking gives the focus to the "0" button. While group 0 is discarded that button is
        // disabled and cannot take it, so it stays on the clicked button. The cast gives both
        // branches one pointer type.
        EXPECT_EQ(QApplication::focusWidget(), discardZero ? static_cast<QWidget *>(form->Ui().shrinkButton)
                                                           : form->Ui().answerButtons[0]);

        form->Ui().expandButton->setFocus();
        QTest::mouseClick(form->Ui().expandButton, Qt::LeftButton);
        // Expanding sets 692 by 433, which differs from the 700 by 435 of a newly opened window.
        EXPECT_EQ(form->ClientSize(), QSize(692, 433));
        EXPECT_FALSE(form->Ui().expandButton->isVisible());
        EXPECT_FALSE(form->Ui().compactCaption->isVisible());
        EXPECT_FALSE(form->Ui().compactVerdictLabel->isVisible());
        if (discardZero) {
            // The clicked button is hidden now, so the focus has moved on; it
            // cannot have gone to the disabled "0" button.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_NE(QApplication::focusWidget(), form->Ui().answerButtons[0]);
            EXPECT_TRUE(QApplication::focusWidget()->isVisible());
        } else {
            EXPECT_EQ(QApplication::focusWidget(), form->Ui().answerButtons[0]);
        }
    }
}

// --- The error table, as drawn ----------------------------------------------------

TEST_F(MainWindowTest, ErrorTableDrawsWhiteTitlesOnGreenAndDataOnLightGreen)
{
    form->Ui().answerButtons[1]->setFocus(); // the grid without focus
    const QImage image = form->Ui().errorTable->grab().toImage();
    // Column 1 of row 0 is the title "Sol"; row 5 of the same column is still empty, so its cell
    // shows plain fill.
    const QRect title = form->Ui().errorTable->CellRect(1, 0);
    const QRect data = form->Ui().errorTable->CellRect(1, 5);
    // Three pixels in from a corner keeps the sample clear of the grid lines and of the lettering.
    EXPECT_EQ(QColor(image.pixel(title.left() + 3, title.bottom() - 3)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(image.pixel(data.left() + 3, data.top() + 3)), QColor(153, 255, 153));

    // Smoothed letters have few pure white pixels, so near white counts as well, and the check
    // asks for more than five rather than an exact number that would change with the font.
    int whiteInTitle = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            if (QColor(image.pixel(x, y)).lightness() > 240)
                ++whiteInTitle;
    EXPECT_GT(whiteInTitle, 5) << "the title \"Sol\" is written in white";
}

TEST_F(MainWindowTest, ExitClosesTheWindow)
{
    form->Ui().exitAction->trigger();
    // The fixture still owns the window, so closing must hide it and not delete it; it can
    // therefore be asked here.
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace tarvik
