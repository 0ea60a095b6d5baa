/*
 * Checks what a screen reader gets from the main window: the names, roles and states of its
 * controls, and the events sent when an answer changes the verdict, the score or the error list.
 * The fixture shows a window whose hands are scripted, so the right group is known in advance.
 * Answers are given by mouse clicks on the group buttons, and each click brings the next scripted
 * pair, so the hand being judged is the one named in the call before. Tests that look at events
 * create the recorder before the first answer, so that nothing told early is missed.
 */
#include "FormTestSupport.h"
#include "cards/CardWidget.h"
#include "forms/MainWindow.h"
#include "platform/PictureButton.h"
#include "platform/PictureCheckBox.h"
#include "platform/PictureView.h"
#include "platform/StringGrid.h"
#include "support/AccessibleEvents.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tarvik {
namespace {

using test::Card;
using test::ScriptedRandom;

QAccessibleInterface *Face(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QString Name(QWidget *widget)
{
    return Face(widget)->text(QAccessible::Name);
}

// A main window shown with nine of spades and nine of hearts (group 3) on
// the table.
class MainWindowForScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first showing deals the hand.
        random.PushHand(Card(9, Spades), Card(9, Hearts));
        form = test::ShowMainWindow(random);
        ui = &form->Ui();
    }

    // Answers the hand on the table; the next deal brings this pair.
    void Answer(int answer, const PlayingCard &nextFirst, const PlayingCard &nextSecond)
    {
        // The pair must be queued before the click, because the click itself deals the next hand.
        // The answer is judged against the pair already on the table, not against the one passed
        // here.
        random.PushHand(nextFirst, nextSecond);
        QTest::mouseClick(ui->answerButtons[std::size_t(answer)], Qt::LeftButton);
    }

    static void Settle()
    {
        // One round may run a handler that posts further events, so a single pass could leave some
        // of them waiting.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // Declared before the form, so it is destroyed after the window that was built with it.
    ScriptedRandom random = ScriptedRandom::ThenSeeded(11);
    std::unique_ptr<MainWindow> form;
    // Points into the form's own controls, so it is valid only while the form lives.
    const MainWindow::Controls *ui = nullptr;
};

TEST_F(MainWindowForScreenReader, EveryControlAUserCanSeeOrReachHasAName)
{
    QWidget *client = form->centralWidget();
    int checked = 0;
    for (QWidget *control : client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A hidden control still counts if it can take focus; it is passed over only when it is
        // both hidden and unfocusable.
        if (!control->isVisible() && control->focusPolicy() == Qt::NoFocus)
            continue;
        ++checked;
        EXPECT_FALSE(Name(control).trimmed().isEmpty()) << control->objectName().toStdString() << " has no name";
    }
    // Without a lower bound the loop would pass even if it found no controls at all.
    EXPECT_GE(checked, 30) << "the controls were not found";
    // The loop ran on the full window, so these two are checked by hand once the window is
    // compact.
    form->shrink();
    EXPECT_FALSE(Name(ui->expandButton).isEmpty());
    EXPECT_FALSE(Name(ui->compactVerdictLabel).isEmpty());
}

TEST_F(MainWindowForScreenReader, ControlsSayWhatTheyAreWhileTheirTextsStay)
{
    // The last three names depend on the starting state: nothing answered yet, and the two nines
    // from SetUp on the table.
    const struct {
        QWidget *control;
        const char *name;
    } cases[] = {
        {ui->answerButtons[0], "No group (0)"},   {ui->answerButtons[1], "Group 1"},
        {ui->answerButtons[4], "Group 4"},        {ui->answerButtons[8], "Group 8"},
        {ui->checkGroupButton, "Check Group"},    {ui->resetButton, "Reset"},
        {ui->discardZeroCheck, "Discard Group 0"}, {ui->pairsOnlyCheck, "Pairs Only"},
        {ui->suitedOnlyCheck, "Suited Only"},     {ui->errorTable, "Last errors"},
        {ui->shrinkButton, "Compact window"},     {ui->expandButton, "Full window"},
        {ui->homePageLink, "Home page"},          {ui->rightCountLabel, "Right answers"},
        {ui->wrongCountLabel, "Wrong answers"},   {ui->successRateLabel, "Success rate"},
        {ui->verdictLabel, "No answer yet"},      {ui->firstCard, "Nine of spades"},
        {ui->secondCard, "Nine of hearts"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Name(c.control), c.name) << c.control->objectName().toStdString();

    // A list: named by its caption (Qt on Linux reads the chosen item as the
    // name and the caption through the relation), or by its own name.
    const struct {
        QComboBox *list;
        const char *caption;
        const char *name;
    } lists[] = {{ui->forceCardList, "Force Card", "Force card"}, {ui->cardPacksList, "Card Packs", "Card packs"}};
    for (const auto &l : lists) {
        const auto labels = Face(l.list)->relations(QAccessible::Label);
        // Stops the test here if the relation is missing, since labels[0] is read next.
        ASSERT_EQ(labels.size(), 1) << l.caption;
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), l.caption);
        EXPECT_EQ(l.list->accessibleName(), l.name);
    }

    for (int answer = 0; answer <= 8; ++answer)
        EXPECT_EQ(ui->answerButtons[std::size_t(answer)]->text(), QString::number(answer)) << "visible text kept";
    EXPECT_EQ(ui->rightCountLabel->text(), "0");
    EXPECT_EQ(Face(ui->pairsOnlyCheck)->role(), QAccessible::CheckBox);
    EXPECT_TRUE(Face(ui->pairsOnlyCheck)->state().checked);
    EXPECT_FALSE(Face(ui->discardZeroCheck)->state().checked);
}

TEST_F(MainWindowForScreenReader, VerdictIsASentenceToldOncePerAnswer)
{
    test::AccessibleEvents events;
    Answer(3, Card(13, Spades), Card(13, Hearts)); // right: 99 is group 3
    EXPECT_EQ(Name(ui->verdictLabel), "Right, group 3");
    EXPECT_EQ(ui->verdictLabel->text(), "3") << "the visible verdict stays the digit";

    Answer(5, Card(2, Clubs), Card(2, Diamonds)); // wrong: KK is group 1
    EXPECT_EQ(Name(ui->verdictLabel), "Wrong: group 1, you answered 5");
    EXPECT_EQ(Name(ui->compactVerdictLabel), "Wrong: group 1, you answered 5");

    form->checkGroup(); // 22 is group 7
    Settle();
    EXPECT_EQ(Name(ui->verdictLabel), "Group 7");
    // The hand has not changed, so the sentence is the same. The label's name events stay at
    // three, while the spoken list gains a fourth entry.
    form->checkGroup();
    Settle();

    // The trainer sets the colour before the text: no half-new verdict
    // ("Wrong: group 3") may be heard in between.
    EXPECT_EQ(events.NamesOf(ui->verdictLabel).join(" | ").toStdString(),
              "Right, group 3 | Wrong: group 1, you answered 5 | Group 7");
    // Spoken once per answer and per check, a repeated sentence too, though
    // only one of the two verdict labels shows.
    EXPECT_EQ(events.Spoken().join(" | ").toStdString(),
              "Right, group 3 | Wrong: group 1, you answered 5 | Group 7 | Group 7");
}

TEST_F(MainWindowForScreenReader, ScoreIsReadAsNamedTextsAndEachChangeIsTold)
{
    test::AccessibleEvents events;
    Answer(3, Card(13, Spades), Card(13, Hearts));
    Answer(5, Card(2, Clubs), Card(2, Diamonds));

    const struct {
        QLabel *label;
        const char *text;
        // The texts told, in order. One right answer gives 100 %, then one right of two gives 50
        // %. Each count changes once over the two answers, so it is told once.
        QStringList told;
    } cases[] = {
        {ui->rightCountLabel, "1", {"1"}},
        {ui->wrongCountLabel, "1", {"1"}},
        {ui->successRateLabel, "50 %", {"100 %", "50 %"}},
    };
    for (const auto &c : cases) {
        QAccessibleInterface *face = Face(c.label);
        ASSERT_NE(face->textInterface(), nullptr);
        EXPECT_EQ(face->textInterface()->text(0, -1), c.text) << Name(c.label).toStdString();
        QStringList told;
        for (const auto &event : events.Of(c.label, QAccessible::TextUpdated))
            told.append(event.text);
        EXPECT_EQ(told, c.told) << "one per change: " << Name(c.label).toStdString();
    }
}

TEST_F(MainWindowForScreenReader, ErrorRowsReadAsSentences)
{
    test::AccessibleEvents events;
    Answer(5, Card(7, Clubs), Card(7, Hearts));    // 99 is group 3
    Answer(0, Card(13, Spades), Card(13, Hearts)); // 77 is group 5
    Settle();

    QAccessibleInterface *table = Face(ui->errorTable);
    // The newest error comes first: 99 was answered before 77, yet 77 is row 0. The description
    // joins the rows in that same order.
    ASSERT_EQ(table->childCount(), 2);
    EXPECT_EQ(table->child(0)->text(QAccessible::Name), "77: group 5, you answered 0");
    EXPECT_EQ(table->child(1)->text(QAccessible::Name), "99: group 3, you answered 5");
    EXPECT_EQ(table->text(QAccessible::Description),
              "77: group 5, you answered 0\n99: group 3, you answered 5");
    EXPECT_EQ(events.Of(ui->errorTable, QAccessible::DescriptionChanged).size(), 2u) << "once per wrong answer";

    // The kings dealt by the previous answer are judged here; the twos are just the next hand.
    Answer(1, Card(2, Clubs), Card(2, Diamonds)); // right: KK is group 1
    Settle();
    EXPECT_EQ(table->childCount(), 2) << "a right answer adds no row";
}

} // namespace
} // namespace tarvik
