#include "support/ScriptedRandom.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Trainer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::Card;
using test::ScriptedRandom;

const ErrorRow kEmptyRow{};

ErrorRow Row(const PlayingCard &first, const PlayingCard &second, int truth, int given)
{
    return {OrderedHand{first, second}, truth, given};
}

// A trainer over the hand groups with every filter off and a scripted source.
class DrillTest : public ::testing::Test {
protected:
    void SetUp() override { trainer.SetPairsOnly(false); }

    void Deal(const PlayingCard &first, const PlayingCard &second)
    {
        random.PushHand(first, second);
        trainer.DealHand();
    }

    // Answers the hand on the table and deals, as the window does; the next
    // deal brings `next`.
    AnswerOutcome Answer(int answer, const PlayingCard &nextFirst = Card(2, Clubs),
                         const PlayingCard &nextSecond = Card(9, Hearts))
    {
        random.PushHand(nextFirst, nextSecond);
        const AnswerOutcome outcome = trainer.SubmitAnswer(answer);
        trainer.DealHand();
        return outcome;
    }

    const DrillState &State() const { return trainer.State(); }

    ScriptedRandom random;
    Trainer trainer{BuiltInCharts::HandGroups(), random};
};

TEST_F(DrillTest, OutputsAtStart)
{
    EXPECT_EQ(State().verdict, Verdict{}) << "no answer shown, in the window's own colour";
    EXPECT_EQ(State().subject, VerdictSubject::None);
    EXPECT_EQ(State().right, 0);
    EXPECT_EQ(State().wrong, 0);
    EXPECT_FALSE(State().successPercent) << "the start's own \"0%\"";
    EXPECT_TRUE(State().hintVisible);
    EXPECT_TRUE(State().defaultAnswerAllowed);
    for (const auto &row : State().errors)
        EXPECT_EQ(row, kEmptyRow);
}

TEST_F(DrillTest, RightAnswerShowsGreenAndLeavesTheErrorTable)
{
    Deal(Card(1, Spades), Card(13, Spades)); // group 1
    const AnswerOutcome outcome = Answer(1);
    EXPECT_EQ(State().right, 1);
    EXPECT_EQ(State().wrong, 0);
    EXPECT_EQ(State().successPercent, 100);
    EXPECT_EQ(State().verdict, (Verdict{VerdictKind::Right, 1, 1}));
    EXPECT_FALSE(State().hintVisible);
    EXPECT_EQ(State().errors[0], kEmptyRow);
    EXPECT_FALSE(outcome.errorRowPushed);
    EXPECT_EQ(State().subject, VerdictSubject::LastHand);
    EXPECT_EQ(trainer.FirstCard(), Card(2, Clubs)) << "the next hand is dealt";
}

TEST_F(DrillTest, WrongAnswerShowsRedAndWritesTheErrorRow)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    const AnswerOutcome outcome = Answer(3);
    EXPECT_EQ(State().right, 0);
    EXPECT_EQ(State().wrong, 1);
    EXPECT_EQ(State().successPercent, 0);
    EXPECT_EQ(State().verdict, (Verdict{VerdictKind::Wrong, 5, 3}));
    EXPECT_EQ(State().errors[0], Row(Card(7, Diamonds), Card(1, Diamonds), 5, 3));
    EXPECT_EQ(State().errors[1], kEmptyRow);
    EXPECT_TRUE(outcome.errorRowPushed);
}

TEST_F(DrillTest, ErrorTableKeepsTheNineNewestNewestFirst)
{
    // Ten wrong answers of 0 on the pairs 22 to JJ, each dealt by the answer before.
    Deal(Card(2, Spades), Card(2, Hearts));
    for (int value = 2; value <= 11; ++value)
        Answer(0, Card(value + 1, Spades), Card(value + 1, Hearts));

    const int groups[] = {1, 2, 3, 4, 5, 6, 6, 7, 7}; // JJ down to 33
    for (int row = 0; row < ErrorRowCount; ++row) {
        const int value = 11 - row;
        EXPECT_EQ(State().errors[std::size_t(row)], Row(Card(value, Spades), Card(value, Hearts), groups[row], 0))
            << "row " << row + 1;
    }
    EXPECT_EQ(State().wrong, 10);
}

TEST_F(DrillTest, SuccessFollowsTheScore)
{
    Deal(Card(1, Spades), Card(1, Hearts)); // group 1 every time
    const struct {
        bool right;
        int success;
    } steps[] = {{true, 100}, {true, 100}, {true, 100}, {false, 75},
                 {false, 60}, {false, 50}, {false, 43}, {false, 38}};
    for (const auto &step : steps) {
        Answer(step.right ? 1 : 4, Card(1, Spades), Card(1, Hearts));
        EXPECT_EQ(State().successPercent, step.success);
    }
    EXPECT_EQ(State().right, 3);
    EXPECT_EQ(State().wrong, 5);
    EXPECT_EQ(State().streak, 0);
}

TEST_F(DrillTest, CheckGroupShowsTheGroupWithoutScoring)
{
    Deal(Card(7, Clubs), Card(2, Diamonds)); // group 0
    trainer.RevealAnswer();
    EXPECT_EQ(State().verdict, (Verdict{VerdictKind::LookedUp, 0, -1}));
    EXPECT_EQ(State().subject, VerdictSubject::ThisHand);
    EXPECT_EQ(State().right, 0);
    EXPECT_TRUE(State().hintVisible);
    EXPECT_EQ(trainer.FirstCard(), Card(7, Clubs)) << "nothing is dealt";

    // Answering afterwards scores as usual, and the answer says it was looked up.
    const AnswerOutcome outcome = Answer(0);
    EXPECT_EQ(State().right, 1);
    EXPECT_EQ(State().verdict.kind, VerdictKind::Right);
    EXPECT_EQ(State().subject, VerdictSubject::LastHand);
    EXPECT_TRUE(outcome.record.lookedUp);
    EXPECT_FALSE(Answer(1).record.lookedUp) << "the next hand was not looked up";
}

TEST_F(DrillTest, ResetZeroesTheScoreKeepsTheGroupNeutralAndDealsNothing)
{
    Deal(Card(1, Spades), Card(13, Spades));
    Answer(1);
    Answer(5); // 2c 9h is group 0
    const PlayingCard first = trainer.FirstCard();

    trainer.ResetScore();
    EXPECT_EQ(State().right, 0);
    EXPECT_EQ(State().wrong, 0);
    EXPECT_EQ(State().successPercent, 0) << "\"0 %\", with the blank";
    EXPECT_EQ(State().verdict, (Verdict{VerdictKind::Cleared, 0, 5})) << "the shown group keeps its number";
    for (const auto &row : State().errors)
        EXPECT_EQ(row, kEmptyRow);
    EXPECT_EQ(trainer.FirstCard(), first);
    EXPECT_EQ(State().subject, VerdictSubject::LastHand);
    EXPECT_FALSE(State().hintVisible) << "the tutorial label never comes back";
}

TEST_F(DrillTest, ResetBeforeAnyAnswerTurnsTheEmptyVerdictNeutral)
{
    trainer.ResetScore();
    EXPECT_EQ(State().verdict.kind, VerdictKind::Cleared);
    EXPECT_EQ(State().verdict.truth, -1) << "still no answer shown";
}

// Scores whose percentage ends in exactly .5, reached by real answers: the
// shown rate rounds each half to the even neighbour.
struct HalfCase {
    int right;
    int wrong;
    int success;
};

void PrintTo(const HalfCase &c, std::ostream *os) { *os << c.right << " right, " << c.wrong << " wrong"; }

class SuccessAtAHalf : public DrillTest, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(SuccessAtAHalf, RoundsToEvenThroughAnswers)
{
    const HalfCase &c = GetParam();
    Deal(Card(1, Spades), Card(1, Hearts)); // group 1, dealt again after every answer
    for (int i = 0; i < c.right + c.wrong; ++i)
        Answer(i < c.right ? 1 : 4, Card(1, Spades), Card(1, Hearts));
    ASSERT_EQ(State().right, c.right);
    ASSERT_EQ(State().wrong, c.wrong);
    EXPECT_EQ(State().successPercent, c.success) << c.right << " right, " << c.wrong << " wrong";
}

INSTANTIATE_TEST_SUITE_P(
    Halves, SuccessAtAHalf,
    ::testing::Values(HalfCase{1, 7, 12}, HalfCase{5, 3, 62}, HalfCase{7, 1, 88}),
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
        trainer.SetDiscardDefaultAnswer(true);
    }
    const int group = *BuiltInCharts::HandGroups().PureAnswer(Combo::Of(trainer.FirstCard(), trainer.SecondCard()));

    const std::optional<AnswerOutcome> outcome = trainer.KeypadAnswer(c.digit);

    const int answers = State().right + State().wrong;
    if (c.answered < 0) {
        EXPECT_FALSE(outcome) << "digit " << c.digit << " must not answer";
        EXPECT_EQ(answers, 0);
        EXPECT_TRUE(State().hintVisible);
    } else {
        ASSERT_TRUE(outcome);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(State().right, c.answered == group ? 1 : 0);
        EXPECT_EQ(outcome->record.given, c.answered);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeypadCase,
    ::testing::Values(KeyCase{0, false, 0}, KeyCase{1, false, 1}, KeyCase{4, false, 4},
                      KeyCase{8, false, 8}, KeyCase{9, false, -1}, KeyCase{-1, false, -1},
                      KeyCase{10, false, -1}, KeyCase{0, true, -1}, KeyCase{1, true, 1}));

// An answer leaves the hand on the table: the caller shows the verdict first
// and deals after. A second answer before that deal (a key already queued)
// is scored against the same hand and says so.
TEST_F(DrillTest, AnswerBeforeTheNextDealScoresTheSameHandAndIsMarkedRepeated)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    const AnswerOutcome first = trainer.SubmitAnswer(5);
    EXPECT_EQ(trainer.FirstCard(), Card(7, Diamonds)) << "the hand is not replaced by an answer";
    EXPECT_FALSE(first.record.repeated);

    const AnswerOutcome second = trainer.SubmitAnswer(2);
    EXPECT_TRUE(second.record.repeated);
    EXPECT_EQ(second.record.hand, (OrderedHand{Card(7, Diamonds), Card(1, Diamonds)}));
    EXPECT_EQ(State().right, 1);
    EXPECT_EQ(State().wrong, 1);
    EXPECT_EQ(State().errors[0], Row(Card(7, Diamonds), Card(1, Diamonds), 5, 2));

    random.PushHand(Card(4, Clubs), Card(4, Hearts));
    ASSERT_EQ(trainer.DealHand(), DealResult::Dealt);
    EXPECT_FALSE(trainer.SubmitAnswer(7).record.repeated) << "a new hand is a fresh one";
}

TEST_F(DrillTest, RecordErrorPushesTheHandAndKeepsTheCopiedAnswers)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds)); // group 5
    Answer(3, Card(13, Clubs), Card(12, Hearts));
    trainer.RecordError();
    EXPECT_EQ(State().errors[0], (ErrorRow{OrderedHand{Card(13, Clubs), Card(12, Hearts)}, 5, 3}))
        << "columns 1 and 2 keep what row 2 holds now";
    EXPECT_EQ(State().errors[1], Row(Card(7, Diamonds), Card(1, Diamonds), 5, 3));
    EXPECT_EQ(State().wrong, 1) << "nothing is scored";
}

TEST_F(DrillTest, RecordCarriesTheChartTheHandAndTheTimes)
{
    Deal(Card(7, Diamonds), Card(1, Diamonds));
    const AnswerRecord record = trainer.SubmitAnswer(3).record;
    EXPECT_EQ(record.chartId, BuiltInCharts::HandGroupsId);
    EXPECT_EQ(record.chartFingerprint, BuiltInCharts::HandGroups().Fingerprint());
    EXPECT_EQ(record.truth, 5);
    EXPECT_EQ(record.given, 3);
    EXPECT_EQ(record.truthLabel, "5");
    EXPECT_EQ(record.givenLabel, "3");
    EXPECT_EQ(record.cell, "") << "one answer has the whole cell";
    EXPECT_FALSE(record.right);
    EXPECT_EQ(record.answerMs, 0) << "the hand was never reported shown";
    EXPECT_EQ(record.filters, "uniform");
}

TEST(SuccessPercent, RoundsHalvesToEven)
{
    const struct {
        int right;
        int wrong;
        int percent;
    } cases[] = {{1, 0, 100}, {0, 1, 0},  {2, 1, 67},  {1, 2, 33}, {1, 1, 50},   {1, 7, 12},
                 {3, 5, 38},  {5, 3, 62}, {7, 1, 88}, {1, 199, 0}, {199, 1, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(Trainer::SuccessPercent(c.right, c.wrong), c.percent) << c.right << " right, " << c.wrong << " wrong";
}

} // namespace
} // namespace tarvik
