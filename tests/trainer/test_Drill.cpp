#include "RecordingView.h"
#include "support/ScriptedRandom.h"
#include "trainer/GroupTable.h"
#include "trainer/Trainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::Card;
using test::RecordingView;
using test::ScriptedRandom;
using Output = TrainerView::Output;

const ErrorRow kEmptyRow{};

// A trainer with every filter off, a scripted source and a recording view.
class DrillTest : public ::testing::Test {
protected:
    void SetUp() override { trainer.SetPairsOnly(false); }

    void Deal(const TPlayingCard &first, const TPlayingCard &second)
    {
        random.PushHand(first, second);
        trainer.DealHand();
    }

    // Answers the hand on the table; the next deal brings `next`.
    void Answer(int answer, const TPlayingCard &nextFirst = Card(2, Clubs),
                const TPlayingCard &nextSecond = Card(9, Hearts))
    {
        random.PushHand(nextFirst, nextSecond);
        trainer.SubmitAnswer(answer);
    }

    ScriptedRandom random;
    ScopedRandomSource scope{random};
    RecordingView view;
    TTrainer trainer{&view};
};

TEST_F(DrillTest, OutputsAtStart)
{
    EXPECT_EQ(trainer.GroupLabelText(), "");
    EXPECT_EQ(trainer.GroupLabelColor(), clWindowText);
    EXPECT_EQ(trainer.LastGrpLbl(), "Last Group");
    EXPECT_EQ(trainer.RightAnswers(), "0");
    EXPECT_EQ(trainer.WrongAnswers(), "0");
    EXPECT_EQ(trainer.SuccessLabel(), "0%");
    EXPECT_TRUE(trainer.TutorLabelVisible());
    EXPECT_TRUE(trainer.ZeroButtonEnabled());
    for (const auto &row : trainer.StringGrid1())
        EXPECT_EQ(row, kEmptyRow);
}

TEST_F(DrillTest, RightAnswerShowsGreenAndLeavesTheErrorTable)
{
    Deal(Card(1, Spades), Card(13, Spades)); // group 1
    Answer(1);
    EXPECT_EQ(trainer.RightAnswers(), "1");
    EXPECT_EQ(trainer.WrongAnswers(), "0");
    EXPECT_EQ(trainer.SuccessLabel(), "100 %");
    EXPECT_EQ(trainer.GroupLabelText(), "1");
    EXPECT_EQ(trainer.GroupLabelColor(), clGreen);
    EXPECT_EQ(trainer.ShrinkLGText(), "1");
    EXPECT_EQ(trainer.ShrinkLGColor(), clGreen);
    EXPECT_FALSE(trainer.TutorLabelVisible());
    EXPECT_EQ(trainer.StringGrid1()[0], kEmptyRow);
    EXPECT_EQ(trainer.LastGrpLbl(), "Last Group ");
    EXPECT_EQ(trainer.FirstCard(), Card(2, Clubs)) << "the next hand is dealt";
}

TEST_F(DrillTest, WrongAnswerShowsRedAndWritesTheErrorRow)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    Answer(3);
    EXPECT_EQ(trainer.RightAnswers(), "0");
    EXPECT_EQ(trainer.WrongAnswers(), "1");
    EXPECT_EQ(trainer.SuccessLabel(), "0 %");
    EXPECT_EQ(trainer.GroupLabelText(), "5");
    EXPECT_EQ(trainer.GroupLabelColor(), clRed);
    EXPECT_EQ(trainer.StringGrid1()[0], (ErrorRow{"7As", "5", "3"}));
    EXPECT_EQ(trainer.StringGrid1()[1], kEmptyRow);
}

TEST_F(DrillTest, ErrorTableKeepsTheNineNewestNewestFirst)
{
    // Ten wrong answers of 0 on the pairs 22 to JJ, each dealt by the answer before.
    Deal(Card(2, Spades), Card(2, Hearts));
    for (int value = 2; value <= 11; ++value)
        Answer(0, Card(value + 1, Spades), Card(value + 1, Hearts));

    const std::vector<ErrorRow> expected = {
        {"JJ", "1", "0"}, {"TT", "2", "0"}, {"99", "3", "0"}, {"88", "4", "0"}, {"77", "5", "0"},
        {"66", "6", "0"}, {"55", "6", "0"}, {"44", "7", "0"}, {"33", "7", "0"},
    };
    for (int row = 0; row < ErrorRows; ++row)
        EXPECT_EQ(trainer.StringGrid1()[row], expected[row]) << "row " << row + 1;
    EXPECT_EQ(trainer.WrongAnswers(), "10");
}

TEST_F(DrillTest, SuccessLabelFollowsTheScore)
{
    Deal(Card(1, Spades), Card(1, Hearts)); // group 1 every time
    const struct {
        bool right;
        const char *success;
    } steps[] = {{true, "100 %"}, {true, "100 %"}, {true, "100 %"}, {false, "75 %"},
                 {false, "60 %"}, {false, "50 %"}, {false, "43 %"}, {false, "38 %"}};
    for (const auto &step : steps) {
        Answer(step.right ? 1 : 4, Card(1, Spades), Card(1, Hearts));
        EXPECT_EQ(trainer.SuccessLabel(), step.success);
    }
    EXPECT_EQ(trainer.RightAnswers(), "3");
    EXPECT_EQ(trainer.WrongAnswers(), "5");
}

TEST_F(DrillTest, CheckGroupShowsTheGroupInBlackWithoutScoring)
{
    Deal(Card(7, Clubs), Card(2, Diamonds)); // group 0
    view.dealt = 0;
    trainer.RevealGroup();
    EXPECT_EQ(trainer.GroupLabelText(), "0");
    EXPECT_EQ(trainer.GroupLabelColor(), clBlack);
    EXPECT_EQ(trainer.LastGrpLbl(), "This Group ");
    EXPECT_EQ(trainer.RightAnswers(), "0");
    EXPECT_TRUE(trainer.TutorLabelVisible());
    EXPECT_EQ(view.dealt, 0);

    // Answering afterwards scores as usual.
    Answer(0);
    EXPECT_EQ(trainer.RightAnswers(), "1");
    EXPECT_EQ(trainer.GroupLabelColor(), clGreen);
    EXPECT_EQ(trainer.LastGrpLbl(), "Last Group ");
}

TEST_F(DrillTest, ResetZeroesTheScoreKeepsTheGroupInBlackAndDealsNothing)
{
    Deal(Card(1, Spades), Card(13, Spades));
    Answer(1);
    Answer(5); // 2c 9h is group 0
    view.dealt = 0;
    const TPlayingCard first = trainer.FirstCard();

    trainer.ResetScore();
    EXPECT_EQ(trainer.Right(), 0);
    EXPECT_EQ(trainer.Wrong(), 0);
    EXPECT_EQ(trainer.RightAnswers(), "0");
    EXPECT_EQ(trainer.WrongAnswers(), "0");
    EXPECT_EQ(trainer.SuccessLabel(), "0 %");
    EXPECT_EQ(trainer.GroupLabelText(), "0") << "the shown group keeps its number";
    EXPECT_EQ(trainer.GroupLabelColor(), clBlack);
    for (const auto &row : trainer.StringGrid1())
        EXPECT_EQ(row, kEmptyRow);
    EXPECT_EQ(view.dealt, 0);
    EXPECT_EQ(trainer.FirstCard(), first);
    EXPECT_EQ(trainer.LastGrpLbl(), "Last Group ");
    EXPECT_FALSE(trainer.TutorLabelVisible()) << "the tutorial label never comes back";
}

struct KeyCase {
    int key;
    bool disableZero;
    int answered; // -1: ignored
};

class KeypadCase : public DrillTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeypadCase, OnlyKeypadZeroToEightAnswer)
{
    const KeyCase &c = GetParam();
    Deal(Card(7, Clubs), Card(2, Diamonds)); // group 0
    if (c.disableZero) {
        random.PushHand(Card(1, Spades), Card(1, Hearts)); // group 1
        trainer.SetDisableZero(true);
    }
    const int group = HandGroup(trainer.FirstCard(), trainer.SecondCard());
    if (c.answered >= 0)
        random.PushHand(Card(1, Spades), Card(1, Hearts));

    trainer.KeypadAnswer(c.key);

    const int answers = trainer.Right() + trainer.Wrong();
    if (c.answered < 0) {
        EXPECT_EQ(answers, 0) << "key " << c.key << " must not answer";
        EXPECT_TRUE(trainer.TutorLabelVisible());
    } else {
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(trainer.Right(), c.answered == group ? 1 : 0);
        if (c.answered != group) {
            EXPECT_EQ(trainer.StringGrid1()[0][2], std::to_string(c.answered));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeypadCase,
    ::testing::Values(KeyCase{96, false, 0}, KeyCase{97, false, 1}, KeyCase{100, false, 4},
                      KeyCase{104, false, 8}, KeyCase{105, false, -1}, KeyCase{95, false, -1},
                      KeyCase{0x30, false, -1}, KeyCase{0x35, false, -1}, KeyCase{13, false, -1},
                      KeyCase{96, true, -1}, KeyCase{97, true, 1}));

TEST_F(DrillTest, OutputsAreSetBeforeProcessMessagesAndTheDealComesAfter)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    view.dealt = 0;
    view.changes.clear();
    std::vector<std::string> seenAtFirstPaint;
    view.onProcessMessages = [&] {
        if (!seenAtFirstPaint.empty())
            return;
        seenAtFirstPaint = {trainer.GroupLabelText(), trainer.WrongAnswers(), trainer.SuccessLabel(),
                            trainer.StringGrid1()[0][0], std::to_string(view.dealt)};
    };
    Answer(3);
    EXPECT_EQ(seenAtFirstPaint, (std::vector<std::string>{"5", "1", "0 %", "7As", "0"}));
    EXPECT_EQ(view.processed, 4);
    EXPECT_EQ(view.dealt, 1);
    for (Output o : {Output::TutorLabel, Output::GroupLabel, Output::StringGrid1, Output::RightAnswers,
                     Output::WrongAnswers, Output::SuccessLabel, Output::LastGrpLbl})
        EXPECT_TRUE(view.Changed(o)) << "output " << int(o) << " was not announced";
}

// A second answer already queued runs inside ProcessMessages: it is scored
// against the same hand and deals a hand of its own; the first then deals again.
TEST_F(DrillTest, AnswerNestedInProcessMessagesScoresTheSameHand)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    view.dealt = 0;
    bool nested = false;
    view.onProcessMessages = [&] {
        if (nested)
            return;
        nested = true;
        EXPECT_EQ(trainer.FirstCard(), Card(7, Diamonds)) << "the hand is not replaced yet";
        trainer.SubmitAnswer(2);
    };
    random.PushHand(Card(3, Clubs), Card(3, Hearts)); // dealt by the nested answer
    random.PushHand(Card(4, Clubs), Card(4, Hearts)); // then by the interrupted one
    trainer.SubmitAnswer(5);

    EXPECT_EQ(trainer.Right(), 1);
    EXPECT_EQ(trainer.Wrong(), 1);
    EXPECT_EQ(trainer.StringGrid1()[0], (ErrorRow{"7As", "5", "2"}));
    EXPECT_EQ(view.dealt, 2);
    EXPECT_EQ(view.processed, 8);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(trainer.FirstCard(), Card(4, Clubs));
}

TEST(SuccessText, RoundsHalvesToEven)
{
    const struct {
        int right;
        int wrong;
        const char *text;
    } cases[] = {{1, 0, "100 %"}, {0, 1, "0 %"},   {2, 1, "67 %"}, {1, 2, "33 %"},
                 {1, 1, "50 %"},  {1, 7, "12 %"},  {3, 5, "38 %"}, {5, 3, "62 %"},
                 {7, 1, "88 %"},  {1, 199, "0 %"}, {199, 1, "100 %"}};
    for (const auto &c : cases)
        EXPECT_EQ(TTrainer::SuccessText(c.right, c.wrong), c.text) << c.right << " right, " << c.wrong << " wrong";
}

} // namespace
} // namespace tarvik
