#include "MemoryUpdatePrinter.h"
#include "support/KindAnswers.h"
#include "support/ManualClock.h"
#include "support/ScriptedRandom.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/MemoryModel.h"
#include "trainer/Trainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace tarvik {
namespace {

using test::Card;
using test::ManualClock;
using test::MemoryView;
using test::ScriptedRandom;

constexpr std::int64_t kDay = Fsrs::MsPerDay;
constexpr std::int64_t kStart = 1'765'000'000'000;

HandKind K(const char *text)
{
    return *HandKind::Parse(text);
}

HandKind KindOnTable(const Trainer &trainer)
{
    return HandKind::Of(trainer.FirstCard(), trainer.SecondCard());
}

// The drill with the memory it deals weak hands from, kept up to date as the
// session does: every answer recorded, then the next deal.
class WeakHandsDrillTest : public ::testing::Test {
protected:
    void SetUp() override { trainer.SetMemory(&memory); }

    AnswerRecord Answer(int answer)
    {
        const AnswerRecord record = trainer.SubmitAnswer(answer).record;
        memory.Record(record);
        scored.push_back(record);
        trainer.DealHand();
        return record;
    }

    ScriptedRandom random;
    ManualClock clock{kStart};
    MemoryModel memory;
    Trainer trainer{BuiltInCharts::HandGroups(), random, clock};
    std::vector<AnswerRecord> scored;
};

TEST_F(WeakHandsDrillTest, DealsUniformlyUnlessSwitchedToWeakHands)
{
    EXPECT_EQ(trainer.Dealing(), DealingMode::Uniform);
    trainer.SetDealingMode(DealingMode::WeakHands);
    EXPECT_EQ(trainer.Dealing(), DealingMode::WeakHands);

    // "Pairs Only" is on from the start: 13 pairs, none seen; the sixth in id
    // order is 99, then its fourth ordered hand.
    random.Push({5, 3});
    EXPECT_EQ(trainer.DealHand(), DealResult::Dealt);
    EXPECT_EQ(random.asked, (std::vector<int>{13, 12}));
    EXPECT_EQ(trainer.State().subject, VerdictSubject::LastHand);
    EXPECT_EQ(trainer.FirstCard(), K("99").OrderedHands()[3].first);
    EXPECT_EQ(trainer.SecondCard(), K("99").OrderedHands()[3].second);

    trainer.SetDealingMode(DealingMode::Uniform);
    random.PushHand(Card(4, Clubs), Card(4, Hearts));
    trainer.DealHand();
    EXPECT_EQ(trainer.FirstCard(), Card(4, Clubs));
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(WeakHandsDrillTest, EveryScoredAnswerIsStampedAndTimedFromTheHandBeingShown)
{
    trainer.SetPairsOnly(false);
    random.PushHand(Card(1, Spades), Card(13, Spades)); // AKs, group 1
    trainer.DealHand();
    clock.Advance(40);
    trainer.HandShown();
    clock.Advance(2300);
    random.PushHand(Card(7, Clubs), Card(2, Hearts)); // 72o, group 0
    Answer(1);

    ASSERT_EQ(scored.size(), 1u);
    EXPECT_EQ(MemoryView(scored[0]), MemoryView(test::Answered(kStart + 2340, K("AKs").Id(), true, 2300)));
    EXPECT_EQ(memory.State(K("AKs")).lastMs, kStart + 2340);
    EXPECT_NEAR(memory.State(K("AKs")).stability, 2.3065, 1e-9) << "a first right answer is Good";

    // The new hand was never said to be shown: its time is unknown.
    clock.Advance(5000);
    random.PushHand(Card(5, Clubs), Card(5, Hearts));
    const std::optional<AnswerOutcome> keyed = trainer.KeypadAnswer(3);
    ASSERT_TRUE(keyed);
    memory.Record(keyed->record);
    trainer.DealHand();
    EXPECT_EQ(MemoryView(keyed->record), MemoryView(test::Answered(kStart + 7340, K("72o").Id(), false, 0)));
    EXPECT_NEAR(memory.State(K("72o")).stability, 0.212, 1e-9) << "a first wrong answer is Again";

    // The same in weak-hand dealing: timed from HandShown(), unknown without.
    trainer.SetDealingMode(DealingMode::WeakHands);
    trainer.HandShown();
    clock.Advance(1000);
    random.Push({0, 0}); // AA, the first kind never seen
    Answer(7);
    EXPECT_EQ(MemoryView(scored.back()), MemoryView(test::Answered(kStart + 8340, K("55").Id(), false, 1000)));
    EXPECT_EQ(KindOnTable(trainer), K("AA"));
    clock.Advance(700);
    random.Push({0, 0});
    Answer(1);
    EXPECT_EQ(MemoryView(scored.back()), MemoryView(test::Answered(kStart + 9040, K("AA").Id(), true, 0)));
}

TEST_F(WeakHandsDrillTest, NoPassingHandMeansNoDealAndNoDraw)
{
    trainer.SetDealingMode(DealingMode::WeakHands);
    trainer.SetSuitedOnly(true); // with "Pairs Only"
    EXPECT_EQ(trainer.DealHand(), DealResult::NoHandCanPass);
    trainer.SubmitAnswer(3);
    EXPECT_EQ(trainer.DealHand(), DealResult::NoHandCanPass);
    EXPECT_EQ(random.draws, 0);
}

TEST_F(WeakHandsDrillTest, RebuiltHistoryDecidesTheNextWeakHand)
{
    // Every kind answered right yesterday; 86o wrong the day before.
    std::vector<AnswerRecord> rows;
    rows.push_back(test::Answered(kStart - 2 * kDay, K("86o").Id(), false, 1800));
    for (int id = 0; id < HandKind::Count; ++id)
        if (id != K("86o").Id())
            rows.push_back(test::Answered(kStart - kDay + id, id, true, 1500));
    memory.Rebuild(rows);
    trainer.SetPairsOnly(false);
    trainer.SetDealingMode(DealingMode::WeakHands);

    random.Push({0});
    trainer.DealHand();
    EXPECT_EQ(KindOnTable(trainer), K("86o"));
    EXPECT_EQ(random.asked, std::vector<int>{24});
}

// Yesterday's right answers to kinds other than pairs, at 1.5 s: a usual
// speed against which a fast answer is Easy.
void GiveAUsualSpeed(MemoryModel &memory)
{
    for (int i = 0; i < AnswerGrader::MinTimes; ++i)
        memory.Record(test::Answered(kStart - kDay + i * 1000, 100 + i + (i >= 12), true, 1500));
    ASSERT_EQ(memory.Grader().ReferenceMs(), 1500.0);
}

TEST_F(WeakHandsDrillTest, AnAnswerAfterCheckGroupIsAgainForTheMemoryAndItsTimeNoRecallTime)
{
    GiveAUsualSpeed(memory);
    const std::vector<int> times = memory.Grader().RecentTimes();
    trainer.SetPairsOnly(false);
    random.PushHand(Card(1, Spades), Card(13, Spades)); // AKs, group 1
    trainer.DealHand();
    trainer.HandShown();
    trainer.RevealAnswer();
    clock.Advance(400); // fast enough for Easy, had it been recalled
    const AnswerRecord record = trainer.SubmitAnswer(1).record;
    ASSERT_TRUE(record.right);
    EXPECT_EQ(memory.Record(record), (MemoryUpdate{Grade::Again, MemoryStep::First}));
    EXPECT_NEAR(memory.State(K("AKs")).stability, 0.212, 1e-9);
    EXPECT_EQ(memory.Grader().RecentTimes(), times);
}

TEST_F(WeakHandsDrillTest, AKeyQueuedWhileTheVerdictShowsLeavesTheMemoryAlone)
{
    trainer.SetPairsOnly(false);
    random.PushHand(Card(7, Diamonds), Card(1, Diamonds)); // A7s, group 5
    trainer.DealHand();
    trainer.HandShown();
    clock.Advance(1200);
    ASSERT_TRUE(memory.Record(trainer.SubmitAnswer(5).record));
    const MemoryModel before = memory;

    clock.Advance(30);
    const AnswerRecord queued = trainer.SubmitAnswer(2).record;
    ASSERT_TRUE(queued.repeated);
    EXPECT_FALSE(memory.Record(queued));
    EXPECT_EQ(memory.State(K("A7s")), before.State(K("A7s")));
    EXPECT_EQ(memory.GradeCounts(), before.GradeCounts());
    EXPECT_EQ(memory.Grader().RecentTimes(), before.Grader().RecentTimes());
}

// Pairs Only and weak hands for ten minutes, nine answers in ten right and
// many fast: each pair comes back a score of times, and none may end the day
// surer than one Easy first answer makes it.
TEST_F(WeakHandsDrillTest, ThreeHundredPairsInADayLeaveNoPairAboveAnEasyFirstAnswer)
{
    GiveAUsualSpeed(memory);
    auto seeded = ScriptedRandom::ThenSeeded(7);
    Trainer drill(BuiltInCharts::HandGroups(), seeded, clock);
    drill.SetMemory(&memory);
    drill.SetDealingMode(DealingMode::WeakHands);
    ASSERT_TRUE(drill.PairsOnly());
    std::mt19937 rng(5);
    std::bernoulli_distribution right(0.9);
    std::lognormal_distribution<double> think(std::log(1100.0), 0.4);
    drill.DealHand();
    for (int i = 0; i < 300; ++i) {
        drill.HandShown();
        clock.Advance(std::int64_t(think(rng)));
        const int group = *BuiltInCharts::HandGroups().PureAnswer(Combo::Of(drill.FirstCard(), drill.SecondCard()));
        memory.Record(drill.SubmitAnswer(right(rng) ? group : (group + 1) % 9).record);
        clock.Advance(800);
        drill.DealHand();
    }
    ASSERT_LT(clock.now - kStart, 15 * 60'000) << "one session";
    EXPECT_GT(memory.GradeCounts()[3], 0) << "some pairs started Easy";
    for (int rank = 0; rank < 13; ++rank) {
        const HandKind pair = HandKind::AtCell(rank, rank);
        EXPECT_TRUE(memory.State(pair).seen) << pair.Text();
        EXPECT_LE(memory.State(pair).stability, Fsrs::DefaultWeights[3]) << pair.Text();
    }
}

// The live drill and a rebuild from the rows it reported agree to the bit,
// across days, wrong answers, unknown and overlong answer times.
TEST_F(WeakHandsDrillTest, LiveStatesEqualARebuildFromTheScoredRows)
{
    auto seeded = ScriptedRandom::ThenSeeded(42);
    Trainer trainer(BuiltInCharts::HandGroups(), seeded, clock);
    trainer.SetMemory(&memory);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> think(200, 4000);
    std::bernoulli_distribution right(0.7);
    trainer.SetPairsOnly(false);
    trainer.SetDealingMode(DealingMode::WeakHands);
    trainer.DealHand();
    for (int i = 0; i < 800; ++i) {
        if (i % 7 != 0)
            trainer.HandShown();
        clock.Advance(i % 53 == 0 ? 70'000 : think(rng));
        const int group = *BuiltInCharts::HandGroups().PureAnswer(Combo::Of(trainer.FirstCard(), trainer.SecondCard()));
        const AnswerRecord record = trainer.SubmitAnswer(right(rng) ? group : (group + 1) % 9).record;
        memory.Record(record);
        scored.push_back(record);
        trainer.DealHand();
        if (i % 200 == 199)
            clock.Advance(kDay + 3 * 3'600'000);
        if (i == 500)
            trainer.SetDealingMode(DealingMode::Uniform);
    }
    ASSERT_EQ(scored.size(), 800u);

    MemoryModel rebuilt;
    rebuilt.Rebuild(scored);
    for (int id = 0; id < HandKind::Count; ++id)
        ASSERT_EQ(rebuilt.State(HandKind(id)), memory.State(HandKind(id))) << HandKind(id).Text();
    EXPECT_EQ(rebuilt.GradeCounts(), memory.GradeCounts());
    for (long long count : rebuilt.GradeCounts())
        EXPECT_GT(count, 0) << "every grade came up";
}

} // namespace
} // namespace tarvik
