#include "EquityTestSupport.h"
#include "equity/ExactEquity.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

using test::ComboOf;

constexpr std::uint64_t BoardsBesideFourCards = 1712304;  // 48 choose 5
constexpr std::uint64_t BoardsBesideTwoCards = 2118760;   // 50 choose 5
constexpr std::uint64_t HandsBesideSevenCards = 990;      // 45 choose 2

double Percent(double share) { return 100.0 * share; }

TEST(EquityAgainstHand, AcesAgainstKingsAsPublished)
{
    const ShowdownTally tally = EquityAgainstHand(ComboOf("AcAd"), ComboOf("KsKh"));
    EXPECT_EQ(tally.Total(), BoardsBesideFourCards);
    EXPECT_NEAR(Percent(tally.WinShare()), 81.06, 0.005);
    EXPECT_NEAR(Percent(tally.TieShare()), 0.38, 0.005);
    EXPECT_NEAR(Percent(tally.Equity()), 81.26, 0.005);
}

struct Matchup {
    const char *hero;
    const char *villain;
};

class HandAgainstHand : public ::testing::TestWithParam<Matchup> {};

// What one hand wins the other loses, board by board: the two sides of one
// matchup count the same boards from both ends.
TEST_P(HandAgainstHand, CountsEachBoardOnceFromEitherSide)
{
    const ShowdownTally forward = EquityAgainstHand(ComboOf(GetParam().hero), ComboOf(GetParam().villain));
    const ShowdownTally backward = EquityAgainstHand(ComboOf(GetParam().villain), ComboOf(GetParam().hero));
    EXPECT_EQ(forward.Total(), BoardsBesideFourCards);
    EXPECT_EQ(forward.win, backward.loss);
    EXPECT_EQ(forward.tie, backward.tie);
    EXPECT_EQ(forward.loss, backward.win);
}

INSTANTIATE_TEST_SUITE_P(EquityAgainstHand, HandAgainstHand, ::testing::Values(
    Matchup{"AsKs", "QhQd"},      // a pair against two overcards
    Matchup{"AsKs", "AhKh"},      // mostly split, each with a flush of its own
    Matchup{"JhTh", "9h8h"},      // both drawing to one suit
    Matchup{"7c2d", "AhAs"}),
    [](const auto &info) { return std::string(info.param.hero) + "vs" + info.param.villain; });

TEST(EquityAgainstHand, IsEmptyWhenTheHandsShareACard)
{
    EXPECT_TRUE(EquityAgainstHand(ComboOf("AsKs"), ComboOf("AsQd")).IsEmpty());
}

// Against a range: every combination counted by its weight, on the boards
// that leave its cards free, which is each combination's own matchup.
TEST(EquityAgainstRange, IsEachCombinationsMatchupByItsWeight)
{
    const Combo hero = ComboOf("AhKh");
    struct Held {
        const char *combo;
        Share weight;
    };
    const Held held[] = {
        {"QhJh", FullShare}, // a flush of the same suit, higher for hero
        {"9h8h", 2500},      // the same, with a straight flush to draw
        {"Th9c", 5000},      // one card of hero's suit
        {"2c2d", FullShare},
        {"AsAd", 7000},      // blocks hero's Ace
        {"KdKc", 1},
        {"AhQd", FullShare}, // holds hero's own Ace: never dealt
    };
    WeightedRange range;
    ShowdownTally expected;
    for (const Held &h : held) {
        range.SetWeight(ComboOf(h.combo), h.weight);
        const ShowdownTally matchup = EquityAgainstHand(hero, ComboOf(h.combo));
        expected.win += h.weight * matchup.win;
        expected.tie += h.weight * matchup.tie;
        expected.loss += h.weight * matchup.loss;
    }
    EXPECT_EQ(EquityAgainstRange(hero, range), expected);
    EXPECT_EQ(EquityAgainstRange(hero, range, 2), expected);
}

TEST(EquityAgainstRange, IsEmptyWhenNoCombinationIsLeftBesideHero)
{
    WeightedRange range;
    EXPECT_TRUE(EquityAgainstRange(ComboOf("AhKh"), range).IsEmpty());
    range.SetWeight(ComboOf("AhKd"), FullShare);
    range.SetWeight(ComboOf("KhQh"), FullShare);
    EXPECT_TRUE(EquityAgainstRange(ComboOf("AhKh"), range).IsEmpty());
}

struct Published {
    const char *hero;
    double equityPercent;
};

class AgainstRandomHand : public ::testing::TestWithParam<Published> {};

TEST_P(AgainstRandomHand, MatchesThePublishedEquity)
{
    const ShowdownTally tally = EquityAgainstRandomHand(ComboOf(GetParam().hero));
    EXPECT_EQ(tally.Total(), BoardsBesideTwoCards * HandsBesideSevenCards);
    EXPECT_NEAR(Percent(tally.Equity()), GetParam().equityPercent, 0.005);
}

INSTANTIATE_TEST_SUITE_P(EquityAgainstRandomHand, AgainstRandomHand, ::testing::Values(
    Published{"AsAh", 85.20},
    Published{"KdKc", 82.40},
    Published{"AcKc", 67.04},
    Published{"7h2s", 34.58},
    Published{"3d2c", 32.30}),
    [](const auto &info) { return std::string(info.param.hero); });

} // namespace
} // namespace tarvik
