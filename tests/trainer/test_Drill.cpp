#include "RecordingView.h"
#include "support/ScriptedRandom.h"
#include "trainer/GroupTable.h"
#include "trainer/Trainer.h"

#include <gtest/gtest.h>

#include <ostream>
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

    void Deal(const PlayingCard &first, const PlayingCard &second)
    {
        random.PushHand(first, second);
        trainer.DealHand();
    }

    // Answers the hand on the table; the next deal brings `next`.
    void Answer(int answer, const PlayingCard &nextFirst = Card(2, Clubs),
                const PlayingCard &nextSecond = Card(9, Hearts))
    {
        random.PushHand(nextFirst, nextSecond);
        trainer.SubmitAnswer(answer);
    }

    ScriptedRandom random;
    ScopedRandomSource scope{random};
    RecordingView view;
    Trainer trainer{&view};
};

TEST_F(DrillTest, OutputsAtStart)
{
    EXPECT_EQ(trainer.VerdictText(), "");
    EXPECT_EQ(trainer.VerdictColor(), clWindowText);
    EXPECT_EQ(trainer.LastGroupCaption(), "Last Group");
    EXPECT_EQ(trainer.RightCountText(), "0");
    EXPECT_EQ(trainer.WrongCountText(), "0");
    EXPECT_EQ(trainer.SuccessRateText(), "0%");
    EXPECT_TRUE(trainer.HintVisible());
    EXPECT_TRUE(trainer.ZeroAnswerAllowed());
    for (const auto &row : trainer.Errors())
        EXPECT_EQ(row, kEmptyRow);
}

TEST_F(DrillTest, RightAnswerShowsGreenAndLeavesTheErrorTable)
{
    Deal(Card(1, Spades), Card(13, Spades)); // group 1
    Answer(1);
    EXPECT_EQ(trainer.RightCountText(), "1");
    EXPECT_EQ(trainer.WrongCountText(), "0");
    EXPECT_EQ(trainer.SuccessRateText(), "100 %");
    EXPECT_EQ(trainer.VerdictText(), "1");
    EXPECT_EQ(trainer.VerdictColor(), clGreen);
    EXPECT_EQ(trainer.VerdictText(), "1");
    EXPECT_EQ(trainer.VerdictColor(), clGreen);
    EXPECT_FALSE(trainer.HintVisible());
    EXPECT_EQ(trainer.Errors()[0], kEmptyRow);
    EXPECT_EQ(trainer.LastGroupCaption(), "Last Group ");
    EXPECT_EQ(trainer.FirstCard(), Card(2, Clubs)) << "the next hand is dealt";
}

TEST_F(DrillTest, WrongAnswerShowsRedAndWritesTheErrorRow)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    Answer(3);
    EXPECT_EQ(trainer.RightCountText(), "0");
    EXPECT_EQ(trainer.WrongCountText(), "1");
    EXPECT_EQ(trainer.SuccessRateText(), "0 %");
    EXPECT_EQ(trainer.VerdictText(), "5");
    EXPECT_EQ(trainer.VerdictColor(), clRed);
    EXPECT_EQ(trainer.Errors()[0], (ErrorRow{"7As", "5", "3"}));
    EXPECT_EQ(trainer.Errors()[1], kEmptyRow);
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
    for (int row = 0; row < ErrorRowCount; ++row)
        EXPECT_EQ(trainer.Errors()[row], expected[row]) << "row " << row + 1;
    EXPECT_EQ(trainer.WrongCountText(), "10");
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
        EXPECT_EQ(trainer.SuccessRateText(), step.success);
    }
    EXPECT_EQ(trainer.RightCountText(), "3");
    EXPECT_EQ(trainer.WrongCountText(), "5");
}

TEST_F(DrillTest, CheckGroupShowsTheGroupInBlackWithoutScoring)
{
    Deal(Card(7, Clubs), Card(2, Diamonds)); // group 0
    view.dealt = 0;
    trainer.RevealGroup();
    EXPECT_EQ(trainer.VerdictText(), "0");
    EXPECT_EQ(trainer.VerdictColor(), clBlack);
    EXPECT_EQ(trainer.LastGroupCaption(), "This Group ");
    EXPECT_EQ(trainer.RightCountText(), "0");
    EXPECT_TRUE(trainer.HintVisible());
    EXPECT_EQ(view.dealt, 0);

    // Answering afterwards scores as usual.
    Answer(0);
    EXPECT_EQ(trainer.RightCountText(), "1");
    EXPECT_EQ(trainer.VerdictColor(), clGreen);
    EXPECT_EQ(trainer.LastGroupCaption(), "Last Group ");
}

TEST_F(DrillTest, ResetZeroesTheScoreKeepsTheGroupInBlackAndDealsNothing)
{
    Deal(Card(1, Spades), Card(13, Spades));
    Answer(1);
    Answer(5); // 2c 9h is group 0
    view.dealt = 0;
    const PlayingCard first = trainer.FirstCard();

    trainer.ResetScore();
    EXPECT_EQ(trainer.RightCount(), 0);
    EXPECT_EQ(trainer.WrongCount(), 0);
    EXPECT_EQ(trainer.RightCountText(), "0");
    EXPECT_EQ(trainer.WrongCountText(), "0");
    EXPECT_EQ(trainer.SuccessRateText(), "0 %");
    EXPECT_EQ(trainer.VerdictText(), "0") << "the shown group keeps its number";
    EXPECT_EQ(trainer.VerdictColor(), clBlack);
    for (const auto &row : trainer.Errors())
        EXPECT_EQ(row, kEmptyRow);
    EXPECT_EQ(view.dealt, 0);
    EXPECT_EQ(trainer.FirstCard(), first);
    EXPECT_EQ(trainer.LastGroupCaption(), "Last Group ");
    EXPECT_FALSE(trainer.HintVisible()) << "the tutorial label never comes back";
}

// Scores whose percentage ends in exactly .5, reached by real answers: the
// shown rate rounds each half to the even neighbour.
struct HalfCase {
    int right;
    int wrong;
    const char *success;
};

void PrintTo(const HalfCase &c, std::ostream *os) { *os << c.right << " right, " << c.wrong << " wrong"; }

class SuccessAtAHalf : public DrillTest, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(SuccessAtAHalf, RoundsToEvenThroughAnswers)
{
    const HalfCase &c = GetParam();
    Deal(Card(1, Spades), Card(1, Hearts)); // group 1, dealt again after every answer
    for (int i = 0; i < c.right + c.wrong; ++i)
        Answer(i < c.right ? 1 : 4, Card(1, Spades), Card(1, Hearts));
    ASSERT_EQ(trainer.RightCount(), c.right);
    ASSERT_EQ(trainer.WrongCount(), c.wrong);
    EXPECT_EQ(trainer.SuccessRateText(), c.success) << c.right << " right, " << c.wrong << " wrong";
}

INSTANTIATE_TEST_SUITE_P(
    Halves, SuccessAtAHalf,
    ::testing::Values(HalfCase{1, 7, "12 %"}, HalfCase{5, 3, "62 %"}, HalfCase{7, 1, "88 %"}),
    [](const auto &info) {
        return std::to_string(info.param.right) + "_right_" + std::to_string(info.param.wrong) + "_wrong";
    });

// A digit typed on the keypad, as the window hands it over.
struct KeyCase {
    int digit;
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
        trainer.SetDiscardGroupZero(true);
    }
    const int group = HandGroup(trainer.FirstCard(), trainer.SecondCard());
    if (c.answered >= 0)
        random.PushHand(Card(1, Spades), Card(1, Hearts));

    trainer.KeypadAnswer(c.digit);

    const int answers = trainer.RightCount() + trainer.WrongCount();
    if (c.answered < 0) {
        EXPECT_EQ(answers, 0) << "digit " << c.digit << " must not answer";
        EXPECT_TRUE(trainer.HintVisible());
    } else {
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(trainer.RightCount(), c.answered == group ? 1 : 0);
        if (c.answered != group) {
            EXPECT_EQ(trainer.Errors()[0][2], std::to_string(c.answered));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeypadCase,
    ::testing::Values(KeyCase{0, false, 0}, KeyCase{1, false, 1}, KeyCase{4, false, 4},
                      KeyCase{8, false, 8}, KeyCase{9, false, -1}, KeyCase{-1, false, -1},
                      KeyCase{10, false, -1}, KeyCase{0, true, -1}, KeyCase{1, true, 1}));

TEST_F(DrillTest, OutputsAreSetBeforeProcessMessagesAndTheDealComesAfter)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    view.dealt = 0;
    view.changes.clear();
    std::vector<std::string> seenAtFirstPaint;
    view.onProcessMessages = [&] {
        if (!seenAtFirstPaint.empty())
            return;
        seenAtFirstPaint = {trainer.VerdictText(), trainer.WrongCountText(), trainer.SuccessRateText(),
                            trainer.Errors()[0][0], std::to_string(view.dealt)};
    };
    Answer(3);
    EXPECT_EQ(seenAtFirstPaint, (std::vector<std::string>{"5", "1", "0 %", "7As", "0"}));
    EXPECT_EQ(view.processed, 4);
    EXPECT_EQ(view.dealt, 1);
    for (Output o : {Output::Hint, Output::Verdict, Output::ErrorRows, Output::RightCount,
                     Output::WrongCount, Output::SuccessRate, Output::LastGroupCaption})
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

    EXPECT_EQ(trainer.RightCount(), 1);
    EXPECT_EQ(trainer.WrongCount(), 1);
    EXPECT_EQ(trainer.Errors()[0], (ErrorRow{"7As", "5", "2"}));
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
        EXPECT_EQ(Trainer::SuccessText(c.right, c.wrong), c.text) << c.right << " right, " << c.wrong << " wrong";
}

} // namespace
} // namespace tarvik
