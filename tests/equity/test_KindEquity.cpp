#include "EquityTestSupport.h"
#include "equity/ExactEquity.h"
#include "equity/KindEquity.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

HandKind KindOf(const char *text)
{
    const std::optional<HandKind> kind = HandKind::Parse(text);
    if (!kind)
        ADD_FAILURE() << "no kind \"" << text << '"';
    return kind.value_or(HandKind(0));
}

struct Published {
    const char *kind;
    double percent;
};

class PublishedEquity : public ::testing::TestWithParam<Published> {};

TEST_P(PublishedEquity, AgainstOneRandomHand)
{
    EXPECT_NEAR(100 * KindEquity(KindOf(GetParam().kind), 1).value_or(-1), GetParam().percent, 0.005);
}

INSTANTIATE_TEST_SUITE_P(KindEquity, PublishedEquity, ::testing::Values(
    Published{"AA", 85.20}, Published{"KK", 82.40}, Published{"AKs", 67.04},
    Published{"72o", 34.58}, Published{"32o", 32.30}),
    [](const auto &info) { return std::string(info.param.kind); });

TEST(KindEquity, ThreeTwoOffsuitIsTheWeakestAgainstOneHand)
{
    const double weakest = *KindEquity(KindOf("32o"), 1);
    for (int id = 0; id < HandKind::Count; ++id) {
        if (HandKind(id) != KindOf("32o")) {
            EXPECT_GT(*KindEquity(HandKind(id), 1), weakest) << HandKind(id).Text();
        }
    }
}

struct Recomputed {
    const char *kind;
    const char *combo; // not the one the table was computed with
};

class RecomputedCell : public ::testing::TestWithParam<Recomputed> {};

// Counted anew, and with other suits than the table's: the same figure.
TEST_P(RecomputedCell, MatchesTheExactCountAgainstOneHand)
{
    const std::optional<Combo> combo = Combo::Parse(GetParam().combo);
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->Kind(), KindOf(GetParam().kind));
    EXPECT_NEAR(*KindEquity(KindOf(GetParam().kind), 1), EquityAgainstRandomHand(*combo).Equity(), 5e-7);
}

INSTANTIATE_TEST_SUITE_P(KindEquity, RecomputedCell, ::testing::Values(
    Recomputed{"55", "5h5c"}, Recomputed{"T9s", "Th9h"}, Recomputed{"A5o", "Ad5s"}),
    [](const auto &info) { return std::string(info.param.kind); });

// Every player at a table of random hands takes the same share on average,
// 1 / (n + 1): the kinds' equities weighted by their combinations add up to
// it, ties split included.
TEST(KindEquity, EveryColumnSharesThePotFairly)
{
    for (int opponents = 1; opponents <= MaxKindEquityOpponents; ++opponents) {
        double share = 0;
        for (int id = 0; id < HandKind::Count; ++id)
            share += *KindEquity(HandKind(id), opponents) * double(CombosOf(HandKind(id)).size()) / Combo::Count;
        // Exact against one; against more each cell's error under 0.05 %
        // leaves the weighted sum's standard error under 0.005 %.
        EXPECT_NEAR(share, 1.0 / (opponents + 1), opponents == 1 ? 1e-5 : 3e-4) << opponents << " opponents";
    }
}

TEST(KindEquity, FallsWithEveryOpponentAdded)
{
    for (int id = 0; id < HandKind::Count; ++id)
        for (int opponents = 2; opponents <= MaxKindEquityOpponents; ++opponents)
            EXPECT_LT(*KindEquity(HandKind(id), opponents), *KindEquity(HandKind(id), opponents - 1))
                << HandKind(id).Text() << " against " << opponents;
}

TEST(KindEquity, HasNothingForOtherTables)
{
    EXPECT_FALSE(KindEquity(KindOf("AA"), 0));
    EXPECT_FALSE(KindEquity(KindOf("AA"), 10));
    EXPECT_FALSE(KindEquity(HandKind(169), 1));
}

} // namespace
} // namespace tarvik
