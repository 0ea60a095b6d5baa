/*
 * Checks the sampled equities, starting with the rule that splits a pot. The sampler is then held
 * to repeat itself for a given seed, to land near the exact counts against one random hand and
 * against a weighted range, and to report a standard error that matches the real scatter of its
 * estimates. Tables that cannot be dealt must give zero deals. All engines have fixed seeds, so a
 * run that passes or fails does so again.
 */
#include "EquityTestSupport.h"
#include "equity/ExactEquity.h"
#include "equity/SampledEquity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarvik {
namespace {

using test::ComboOf;

struct ShareCase {
    const char *what;
    HandValue hand;
    std::vector<HandValue> others;
    double share;
};

class PotShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(PotShares, SplitAmongTheBestHands)
{
    EXPECT_DOUBLE_EQ(PotShare(GetParam().hand, GetParam().others), GetParam().share) << GetParam().what;
}

// A hand tied for best with k others gets 1 / (k + 1): 500 against 500, 200 and 500 ties with two
// and takes a third. One better hand leaves nothing, however many tie below it.
INSTANTIATE_TEST_SUITE_P(PotShare, PotShares, ::testing::Values(
    ShareCase{"best alone", 500, {100, 499, 20}, 1.0},
    ShareCase{"beaten by one", 500, {100, 501, 500}, 0.0},
    ShareCase{"tied with one", 500, {500}, 0.5},
    ShareCase{"tied with two, the third below", 500, {500, 200, 500}, 1.0 / 3},
    ShareCase{"tied, but another is better", 500, {500, 700}, 0.0},
    ShareCase{"no one else", 500, {}, 1.0}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(SampledEquity, OneSeedGivesOneEstimate)
{
    // Each run needs a fresh engine, because drawing from an engine moves it on. The same draws
    // summed in the same order give the same doubles, so the first two runs are compared exactly.
    std::mt19937_64 first(11);
    std::mt19937_64 second(11);
    std::mt19937_64 other(12);
    const SampledEquity a = SampleEquityAgainstRandomHands(ComboOf("QsJs"), 3, 20000, first);
    const SampledEquity b = SampleEquityAgainstRandomHands(ComboOf("QsJs"), 3, 20000, second);
    const SampledEquity c = SampleEquityAgainstRandomHands(ComboOf("QsJs"), 3, 20000, other);
    EXPECT_EQ(a.equity, b.equity);
    EXPECT_EQ(a.standardError, b.standardError);
    EXPECT_EQ(a.win, b.win);
    EXPECT_EQ(a.tie, b.tie);
    EXPECT_NE(a.equity, c.equity);
}

// Against one opponent the exact count is known: the estimate falls within
// a few standard errors of it.
TEST(SampledEquity, AgreesWithTheExactCountAgainstOneHand)
{
    std::mt19937_64 engine(5);
    const Combo hero = ComboOf("9c8c");
    const SampledEquity sampled = SampleEquityAgainstRandomHands(hero, 1, 200000, engine);
    const ShowdownTally exact = EquityAgainstRandomHand(hero);
    EXPECT_EQ(sampled.deals, 200000u);
    EXPECT_NEAR(sampled.equity, exact.Equity(), 4 * sampled.standardError);
    // A share counted over 200,000 deals has a standard error of at most 0.5 / sqrt(200,000),
    // about 0.0011, so 0.005 allows more than four of them.
    EXPECT_NEAR(sampled.win, exact.WinShare(), 0.005);
    EXPECT_NEAR(sampled.tie, exact.TieShare(), 0.002);
}

// The reported standard error is the spread of the estimate itself: many
// runs with their own seeds scatter about as far as it says.
TEST(SampledEquity, StandardErrorIsTheSpreadOfTheEstimate)
{
    constexpr int Runs = 40;
    std::vector<double> estimates;
    double reported = 0;
    for (int run = 0; run < Runs; ++run) {
        std::mt19937_64 engine(std::uint64_t(100 + run));
        const SampledEquity sampled = SampleEquityAgainstRandomHands(ComboOf("AhTd"), 4, 5000, engine);
        estimates.push_back(sampled.equity);
        reported += sampled.standardError / Runs;
    }
    double mean = 0;
    for (double estimate : estimates)
        mean += estimate / Runs;
    // Divides by Runs - 1 because the mean is taken from the same 40 estimates; dividing by 40
    // would make the spread look too small.
    double variance = 0;
    for (double estimate : estimates)
        variance += (estimate - mean) * (estimate - mean) / (Runs - 1);
    // With 40 runs the spread itself is known to within about 11 %.
    EXPECT_NEAR(std::sqrt(variance) / reported, 1.0, 0.4);
}

TEST(SampledEquity, DealsNothingForAnImpossibleTable)
{
    std::mt19937_64 engine(1);
    EXPECT_EQ(SampleEquityAgainstRandomHands(ComboOf("AsAh"), 0, 1000, engine).deals, 0u);
    EXPECT_EQ(SampleEquityAgainstRandomHands(ComboOf("AsAh"), 10, 1000, engine).deals, 0u);
    WeightedRange range;
    range.SetWeight(ComboOf("AsKd"), FullShare); // holds hero's Ace
    EXPECT_EQ(SampleEquityAgainstRange(ComboOf("AsAh"), range, 1000, engine).deals, 0u);
}

TEST(SampledEquity, AgreesWithTheExactCountAgainstARange)
{
    WeightedRange range;
    for (const char *kind : {"QQ", "AKs", "AKo", "JTs", "76s"})
        range.SetKind(*HandKind::Parse(kind), FullShare);
    range.SetKind(*HandKind::Parse("A5s"), 2000);
    // Hero's cards block part of the range: AKs keeps 2 of its 4 combinations, AKo 7 of 12 and A5s
    // 3 of 4. The sampler has to leave out the same ones as the exact count, and to draw A5s by
    // its own weight.
    const Combo hero = ComboOf("AhKd");
    std::mt19937_64 engine(9);
    const SampledEquity sampled = SampleEquityAgainstRange(hero, range, 100000, engine);
    // Bounds the error first, since the tolerance below grows with it: under 0.002 it stays within
    // 0.008.
    EXPECT_LT(sampled.standardError, 0.002);
    EXPECT_NEAR(sampled.equity, EquityAgainstRange(hero, range, 2).Equity(), 4 * sampled.standardError);
}

} // namespace
} // namespace tarvik
