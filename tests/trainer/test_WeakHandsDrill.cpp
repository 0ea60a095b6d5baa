#include "support/ManualClock.h"
#include "RecordingView.h"
#include "support/ScriptedRandom.h"
#include "trainer/GroupTable.h"
#include "trainer/Trainer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tarvik {
namespace {

using test::Card;
using test::ManualClock;
using test::RecordingView;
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

class WeakHandsDrillTest : public ::testing::Test {
protected:
    void SetUp() override { trainer.SetClock(clock); }

    ScriptedRandom random;
    ScopedRandomSource scope{random};
    ManualClock clock{kStart};
    RecordingView view;
    Trainer trainer{&view};
};

TEST_F(WeakHandsDrillTest, DealsUniformlyUnlessSwitchedToWeakHands)
{
    EXPECT_EQ(trainer.Dealing(), DealingMode::Uniform);
    trainer.SetDealingMode(DealingMode::WeakHands);
    EXPECT_EQ(trainer.Dealing(), DealingMode::WeakHands);

    // "Pairs Only" is on from the start: 13 pairs, none seen; the sixth in id
    // order is 99, then its fourth ordered hand.
    random.Push({5, 3});
    trainer.DealHand();
    EXPECT_EQ(random.asked, (std::vector<int>{13, 12}));
    EXPECT_EQ(view.dealt, 1);
    EXPECT_EQ(trainer.LastGroupCaption(), "Last Group ");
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
    trainer.SubmitAnswer(1);

    ASSERT_EQ(view.scored.size(), 1u);
    EXPECT_EQ(view.scored[0], (KindAnswer{kStart + 2340, K("AKs").Id(), true, 2300}));
    EXPECT_EQ(trainer.Memory().State(K("AKs")).lastMs, kStart + 2340);
    EXPECT_NEAR(trainer.Memory().State(K("AKs")).stability, 3.173, 1e-9) << "a first right answer is Good";

    // The new hand was never said to be shown: its time is unknown.
    clock.Advance(5000);
    random.PushHand(Card(5, Clubs), Card(5, Hearts));
    trainer.KeypadAnswer(3);
    ASSERT_EQ(view.scored.size(), 2u);
    EXPECT_EQ(view.scored[1], (KindAnswer{kStart + 7340, K("72o").Id(), false, 0}));
    EXPECT_NEAR(trainer.Memory().State(K("72o")).stability, 0.40255, 1e-9) << "a first wrong answer is Again";

    // The same in weak-hand dealing: timed from HandShown(), unknown without.
    trainer.SetDealingMode(DealingMode::WeakHands);
    trainer.HandShown();
    clock.Advance(1000);
    random.Push({0, 0}); // AA, the first kind never seen
    trainer.SubmitAnswer(7);
    EXPECT_EQ(view.scored.back(), (KindAnswer{kStart + 8340, K("55").Id(), false, 1000}));
    EXPECT_EQ(KindOnTable(trainer), K("AA"));
    clock.Advance(700);
    random.Push({0, 0});
    trainer.SubmitAnswer(1);
    EXPECT_EQ(view.scored.back(), (KindAnswer{kStart + 9040, K("AA").Id(), true, 0}));
}

TEST_F(WeakHandsDrillTest, NoPassingHandMeansNoDealAndNoDraw)
{
    trainer.SetDealingMode(DealingMode::WeakHands);
    trainer.SetSuitedOnly(true); // with "Pairs Only"
    trainer.DealHand();
    trainer.SubmitAnswer(3);
    EXPECT_EQ(view.noHand, 2);
    EXPECT_EQ(view.dealt, 0);
    EXPECT_EQ(random.draws, 0);
}

TEST_F(WeakHandsDrillTest, RebuiltHistoryDecidesTheNextWeakHand)
{
    // Every kind answered right yesterday; 86o wrong the day before.
    std::vector<KindAnswer> rows;
    rows.push_back({kStart - 2 * kDay, K("86o").Id(), false, 1800});
    for (int id = 0; id < HandKind::Count; ++id)
        if (id != K("86o").Id())
            rows.push_back({kStart - kDay + id, id, true, 1500});
    trainer.Memory().Rebuild(rows);
    trainer.SetPairsOnly(false);
    trainer.SetDealingMode(DealingMode::WeakHands);

    random.Push({0});
    trainer.DealHand();
    EXPECT_EQ(KindOnTable(trainer), K("86o"));
    EXPECT_EQ(random.asked, std::vector<int>{24});
}

// The live drill and a rebuild from the rows it reported agree to the bit,
// across days, wrong answers, unknown and overlong answer times.
TEST_F(WeakHandsDrillTest, LiveStatesEqualARebuildFromTheScoredRows)
{
    auto seeded = ScriptedRandom::ThenSeeded(42);
    ScopedRandomSource seededScope(seeded);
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
        const int group = HandGroup(trainer.FirstCard(), trainer.SecondCard());
        trainer.SubmitAnswer(right(rng) ? group : (group + 1) % 9);
        if (i % 200 == 199)
            clock.Advance(kDay + 3 * 3'600'000);
        if (i == 500)
            trainer.SetDealingMode(DealingMode::Uniform);
    }
    ASSERT_EQ(view.scored.size(), 800u);

    MemoryModel rebuilt;
    rebuilt.Rebuild(view.scored);
    for (int id = 0; id < HandKind::Count; ++id)
        ASSERT_EQ(rebuilt.State(HandKind(id)), trainer.Memory().State(HandKind(id))) << HandKind(id).Text();
    EXPECT_EQ(rebuilt.GradeCounts(), trainer.Memory().GradeCounts());
    for (long long count : rebuilt.GradeCounts())
        EXPECT_GT(count, 0) << "every grade came up";
}

} // namespace
} // namespace tarvik
