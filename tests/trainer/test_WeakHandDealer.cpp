#include "support/KindAnswers.h"
#include "support/ScriptedRandom.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Ranks.h"
#include "trainer/Trainer.h"
#include "trainer/WeakHandDealer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::Card;
using test::ScriptedRandom;

constexpr std::int64_t kDay = Fsrs::MsPerDay;
constexpr std::int64_t kNow = 1'765'000'000'000;

HandKind K(const char *text)
{
    return *HandKind::Parse(text);
}

// Lets through only the hands of the given kinds.
WeakHandDealer::Filter OnlyKinds(std::set<int> ids)
{
    return [ids](const PlayingCard &a, const PlayingCard &b) { return ids.count(HandKind::Of(a, b).Id()) > 0; };
}

const WeakHandDealer::Filter kAnyHand = [](const PlayingCard &, const PlayingCard &) { return true; };

class WeakHandDealerTest : public ::testing::Test {
protected:
    // Marks every kind seen, just answered, with the same stability.
    void SeeAll()
    {
        for (int id = 0; id < HandKind::Count; ++id)
            memory.SetState(HandKind(id), {true, 3.0, 5.0, kNow});
    }

    HandKind DealtKind(const std::optional<OrderedHand> &hand)
    {
        EXPECT_TRUE(hand);
        return hand ? HandKind::Of(hand->first, hand->second) : HandKind(-1);
    }

    ScriptedRandom random;
    MemoryModel memory;
    WeakHandDealer dealer{memory, random};
};

TEST_F(WeakHandDealerTest, DealsNeverSeenKindsFirstChosenByTheRandomSource)
{
    SeeAll();
    // A seen kind all but forgotten still waits behind the unseen ones.
    memory.SetState(K("AKo"), {true, 0.01, 9, kNow - 400 * kDay});
    for (const char *unseen : {"72o", "QQ", "J8s"})
        memory.SetState(K(unseen), {});
    // Unseen kinds in id order: QQ (28), J8s (45), 72o (163).
    random.Push({2, 0});
    EXPECT_EQ(DealtKind(dealer.Deal(kAnyHand, std::nullopt, kNow)), K("72o"));
    random.Push({0, 0});
    EXPECT_EQ(DealtKind(dealer.Deal(kAnyHand, std::nullopt, kNow)), K("QQ"));
    EXPECT_EQ(random.asked, (std::vector<int>{3, 24, 3, 12}));
}

TEST_F(WeakHandDealerTest, DealsTheKindLeastLikelyToBeRecalled)
{
    SeeAll();
    const HandKind a = K("A5s");
    const HandKind b = K("K9o");
    // R(A) = 0.946, R(B) = 0.9.
    memory.SetState(a, {true, 10, 5, kNow - 5 * kDay});
    memory.SetState(b, {true, 1, 5, kNow - 1 * kDay});
    random.Push({0});
    EXPECT_EQ(DealtKind(dealer.Deal(OnlyKinds({a.Id(), b.Id()}), std::nullopt, kNow)), b);
    // With every kind in play, B is still the weakest: the others were just answered.
    random.Push({0});
    EXPECT_EQ(DealtKind(dealer.Deal(kAnyHand, std::nullopt, kNow)), b);
    EXPECT_EQ(random.asked, (std::vector<int>{24, 24})) << "no draw for the kind, one for its hand";
}

TEST_F(WeakHandDealerTest, BreaksTiesByTheOlderAnswerThenTheLowerId)
{
    SeeAll();
    // The same elapsed time over stability: one day at S = 1, two at S = 2.
    memory.SetState(K("T9s"), {true, 1, 5, kNow - kDay});
    memory.SetState(K("87o"), {true, 2, 5, kNow - 2 * kDay});
    random.Push({0});
    EXPECT_EQ(DealtKind(dealer.Deal(OnlyKinds({K("T9s").Id(), K("87o").Id()}), std::nullopt, kNow)), K("87o"));

    // Same state, same time: the lower id (T9s is 57, 55 is 126).
    memory.SetState(K("55"), memory.State(K("T9s")));
    random.Push({0});
    EXPECT_EQ(DealtKind(dealer.Deal(OnlyKinds({K("55").Id(), K("T9s").Id()}), std::nullopt, kNow)), K("T9s"));
}

TEST_F(WeakHandDealerTest, AKindAnsweredWrongComesBackBeforeOneAnsweredRight)
{
    const HandKind right = K("AJo");
    const HandKind wrong = K("KTs");
    memory.Record(test::Answered(kNow, right.Id(), true, 1500));
    memory.Record(test::Answered(kNow, wrong.Id(), true, 1500));
    memory.Record(test::Answered(kNow + 60'000, wrong.Id(), false, 1500));
    memory.Record(test::Answered(kNow + 70'000, right.Id(), true, 1500));
    random.Push({0});
    EXPECT_EQ(DealtKind(dealer.Deal(OnlyKinds({right.Id(), wrong.Id()}), std::nullopt, kNow + 3 * kDay)), wrong);
}

TEST_F(WeakHandDealerTest, NeverTheSameKindTwiceInARowUnlessItIsTheOnlyOne)
{
    SeeAll();
    const HandKind weakest = K("43s");
    memory.SetState(weakest, {true, 1, 5, kNow - 9 * kDay});
    memory.SetState(K("54s"), {true, 1, 5, kNow - 8 * kDay});
    random.Push({0, 0});
    EXPECT_EQ(DealtKind(dealer.Deal(kAnyHand, weakest, kNow)), K("54s"));
    EXPECT_EQ(DealtKind(dealer.Deal(OnlyKinds({weakest.Id()}), weakest, kNow)), weakest);

    // The same among the unseen: the previous kind is not in the draw.
    memory.SetState(K("QJo"), {});
    memory.SetState(K("Q9o"), {});
    random.Push({0, 0});
    EXPECT_EQ(DealtKind(dealer.Deal(kAnyHand, K("QJo"), kNow)), K("Q9o"));
    EXPECT_EQ(random.asked.end()[-2], 1) << "one unseen kind left to draw from";
}

// The filter decides hand by hand, so a kind may keep only some of its
// hands: each of those, and no other, answers one number of the draw.
TEST_F(WeakHandDealerTest, DealsUniformlyAmongTheKindsPassingHands)
{
    // An order-sensitive filter: the left card is not a Spade. 6 of AKo's 24
    // ordered hands have a Spade on the left, the first of them among them.
    const auto noSpadeLeft = [](const PlayingCard &a, const PlayingCard &b) {
        return a.suit != Spades && HandKind::Of(a, b) == K("AKo");
    };
    ASSERT_FALSE(noSpadeLeft(K("AKo").OrderedHands()[0].first, K("AKo").OrderedHands()[0].second));
    SeeAll(); // so that the only draw is the hand's
    std::set<std::pair<int, int>> dealt;
    for (int i = 0; i < 18; ++i) {
        random.Push({i});
        const std::optional<OrderedHand> hand = dealer.Deal(noSpadeLeft, std::nullopt, kNow);
        ASSERT_TRUE(hand);
        EXPECT_TRUE(noSpadeLeft(hand->first, hand->second)) << HandText(hand->first, hand->second);
        dealt.insert({hand->first.value * 4 + hand->first.suit, hand->second.value * 4 + hand->second.suit});
    }
    EXPECT_EQ(dealt.size(), 18u);
    for (int n : random.asked)
        EXPECT_EQ(n, 18);
}

TEST_F(WeakHandDealerTest, NothingToDealDrawsNothing)
{
    const auto none = [](const PlayingCard &, const PlayingCard &) { return false; };
    EXPECT_FALSE(dealer.Deal(none, std::nullopt, kNow));
    EXPECT_FALSE(dealer.Deal(none, K("AA"), kNow));
    EXPECT_EQ(random.draws, 0);
}

// --- Every combination of the trainer's five filters -------------------------

// The grid cell of two cards, worked out from the layout alone.
int IndependentKindId(const PlayingCard &a, const PlayingCard &b)
{
    const auto row = [](int value) { return 14 - (value == 1 ? 14 : value); };
    const int ra = row(a.value);
    const int rb = row(b.value);
    if (ra == rb)
        return 14 * ra;
    const int high = std::min(ra, rb);
    const int low = std::max(ra, rb);
    return a.suit == b.suit ? 13 * high + low : 13 * low + high;
}

struct FilterCombination {
    int mask;  // 1 discard group 0, 2 pairs only, 4 suited only
    int force; // Force Card 0..13
    int packs; // Card Packs 0..4, only when force is 0
};

std::vector<FilterCombination> AllCombinations()
{
    std::vector<FilterCombination> all;
    for (int mask = 0; mask < 8; ++mask) {
        for (int force = 0; force <= 13; ++force)
            all.push_back({mask, force, 0});
        for (int packs = 1; packs <= 4; ++packs)
            all.push_back({mask, 0, packs});
    }
    return all;
}

std::string Describe(const FilterCombination &c)
{
    return "zero-off " + std::to_string(c.mask & 1) + " pairs " + std::to_string((c.mask >> 1) & 1) +
           " suited " + std::to_string((c.mask >> 2) & 1) + " force " + std::to_string(c.force) + " packs " +
           std::to_string(c.packs);
}

Trainer TrainerWith(const FilterCombination &c)
{
    // Switching filters on may deal: keep those draws off the scripted source.
    static auto seeded = ScriptedRandom::ThenSeeded(1);
    Trainer trainer(BuiltInCharts::HandGroups(), seeded);
    trainer.SetDiscardDefaultAnswer(c.mask & 1);
    trainer.SetPairsOnly(c.mask & 2);
    trainer.SetSuitedOnly(c.mask & 4);
    if (c.force > 0)
        trainer.SetForcedRank(ForcedRank(c.force));
    else
        trainer.SetCardPack(CardPack(c.packs));
    return trainer;
}

// For each of the 8 x 18 combinations: the kinds the dealer can choose are
// exactly the kinds of the hands, among all 52 x 52, that pass the trainer's
// filters; drawn when unseen, every one of them comes up and nothing else;
// once all are seen, the weakest passing kind is dealt, and the next weakest
// when the weakest was dealt last.
TEST_F(WeakHandDealerTest, ChoosesOnlyAmongTheKindsTheFiltersLetThroughInEveryCombination)
{
    // Seen in a shuffled order, all with the same stability: the earlier
    // answered, the weaker.
    std::vector<int> order(HandKind::Count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(99));
    MemoryModel seen;
    for (int i = 0; i < HandKind::Count; ++i)
        seen.Record(test::Answered(kNow - kDay + i * 1000, order[std::size_t(i)], true, 1500));
    const WeakHandDealer seenDealer(seen, random);

    int impossible = 0;
    for (const FilterCombination &c : AllCombinations()) {
        SCOPED_TRACE(Describe(c));
        const Trainer trainer = TrainerWith(c);
        const WeakHandDealer::Filter passes = [&trainer](const PlayingCard &a, const PlayingCard &b) {
            return trainer.PassesFilters(a, b);
        };

        std::set<int> expected;
        for (int a = 0; a < 52; ++a)
            for (int b = 0; b < 52; ++b) {
                const PlayingCard first = Card(a / 4 + 1, CardSuit(a % 4));
                const PlayingCard second = Card(b / 4 + 1, CardSuit(b % 4));
                if (a != b && trainer.PassesFilters(first, second))
                    expected.insert(IndependentKindId(first, second));
            }

        const WeakHandDealer::KindSet candidates = WeakHandDealer::Candidates(passes);
        std::set<int> chosen;
        for (int id = 0; id < HandKind::Count; ++id)
            if (candidates.test(std::size_t(id)))
                chosen.insert(id);
        ASSERT_EQ(chosen, expected);

        if (expected.empty()) {
            ++impossible;
            EXPECT_FALSE(dealer.Deal(passes, std::nullopt, kNow));
            EXPECT_FALSE(seenDealer.Deal(passes, std::nullopt, kNow));
            continue;
        }

        // Never seen: the first draw picks among exactly these kinds.
        std::set<int> drawn;
        for (int i = 0; i < int(expected.size()); ++i) {
            random.asked.clear();
            random.Push({i, 0});
            const std::optional<OrderedHand> hand = dealer.Deal(passes, std::nullopt, kNow);
            ASSERT_TRUE(hand);
            EXPECT_TRUE(trainer.PassesFilters(hand->first, hand->second));
            EXPECT_EQ(random.asked.front(), int(expected.size()));
            drawn.insert(HandKind::Of(hand->first, hand->second).Id());
        }
        EXPECT_EQ(drawn, expected);

        // All seen: the earliest answered passing kind, then the next one.
        std::vector<int> weakestFirst;
        for (int id : order)
            if (expected.count(id))
                weakestFirst.push_back(id);
        random.Push({0, 0});
        const HandKind first = DealtKind(seenDealer.Deal(passes, std::nullopt, kNow));
        EXPECT_EQ(first.Id(), weakestFirst[0]);
        const HandKind second = DealtKind(seenDealer.Deal(passes, first, kNow));
        EXPECT_EQ(second.Id(), weakestFirst.size() > 1 ? weakestFirst[1] : weakestFirst[0]);
    }
    EXPECT_EQ(impossible, 2 * 18) << "pairs and suited together, whatever the rest";
    EXPECT_EQ(random.Remaining(), 0u);
}

} // namespace
} // namespace tarvik
