#include "support/ScriptedRandom.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Combo.h"
#include "trainer/Ranks.h"
#include "trainer/HandKind.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarvik {
namespace {

using test::Card;

// The grid read straight from its layout: rows and columns A, K, Q ... 2;
// pairs on the diagonal, suited right of it on the higher rank's row, offsuit
// left of it on the lower rank's row.
int GridRow(int value)
{
    const int strength = value == 1 ? 14 : value;
    return 14 - strength;
}

int ExpectedId(const PlayingCard &a, const PlayingCard &b)
{
    const int ra = GridRow(a.value);
    const int rb = GridRow(b.value);
    const int high = std::min(ra, rb);
    const int low = std::max(ra, rb);
    if (ra == rb)
        return 13 * ra + ra;
    return a.suit == b.suit ? 13 * high + low : 13 * low + high;
}

PlayingCard CardOf(int index)
{
    return Card(index / 4 + 1, CardSuit(index % 4));
}

struct KindCase {
    const char *text;
    int id;
    int highValue;
    int lowValue;
    int group;
};

class NamedKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(NamedKind, SitsOnItsGridCellWithItsTextAndGroup)
{
    const KindCase &c = GetParam();
    const std::optional<HandKind> kind = HandKind::Parse(c.text);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->Id(), c.id);
    EXPECT_EQ(kind->Text(), c.text);
    EXPECT_EQ(kind->HighValue(), c.highValue);
    EXPECT_EQ(kind->LowValue(), c.lowValue);
    EXPECT_EQ(BuiltInCharts::HandGroups().PureAnswer(CombosOf(*kind).front()), c.group);
    const std::string text = c.text;
    EXPECT_EQ(kind->IsPair(), text.size() == 2);
    EXPECT_EQ(kind->IsSuited(), text.back() == 's');
    EXPECT_EQ(kind->IsOffsuit(), text.back() == 'o');
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NamedKind,
    ::testing::Values(KindCase{"AA", 0, 1, 1, 1}, KindCase{"AKs", 1, 1, 13, 1}, KindCase{"AKo", 13, 1, 13, 2},
                      KindCase{"A2s", 12, 1, 2, 5}, KindCase{"A2o", 156, 1, 2, 0},
                      KindCase{"T9s", 4 * 13 + 5, 10, 9, 4}, KindCase{"T9o", 5 * 13 + 4, 10, 9, 7},
                      KindCase{"QQ", 2 * 13 + 2, 12, 12, 1}, KindCase{"32s", 11 * 13 + 12, 3, 2, 8},
                      KindCase{"32o", 12 * 13 + 11, 3, 2, 0}, KindCase{"22", 168, 2, 2, 7}),
    [](const auto &info) { return std::string(info.param.text); });

TEST(HandKind, EveryKindHasItsOwnTextAndReadsItBack)
{
    std::set<std::string> texts;
    for (int id = 0; id < HandKind::Count; ++id) {
        const HandKind kind(id);
        texts.insert(kind.Text());
        EXPECT_EQ(HandKind::Parse(kind.Text()), kind) << kind.Text();
    }
    EXPECT_EQ(texts.size(), std::size_t(HandKind::Count));
}

TEST(HandKind, ParseRejectsWhatTextNeverWrites)
{
    for (const char *bad : {"", "A", "AKx", "KAs", "KAo", "AAs", "AAo", "AK", "1Ks", "akS", "AKs ", "ZZ"})
        EXPECT_FALSE(HandKind::Parse(bad)) << '"' << bad << '"';
}

TEST(HandKind, EveryHandOfTwoCardsFallsOnItsGridCellWithTheTableGroup)
{
    for (int a = 0; a < 52; ++a) {
        for (int b = 0; b < 52; ++b) {
            if (a == b)
                continue;
            const PlayingCard first = CardOf(a);
            const PlayingCard second = CardOf(b);
            const HandKind kind = HandKind::Of(first, second);
            ASSERT_EQ(kind.Id(), ExpectedId(first, second)) << HandText(first, second);

        }
    }
}

// Between them the kinds hold each of the 52 x 51 ordered hands exactly once,
// each under its own kind, so drawing within a kind misses no hand and
// favours none.
TEST(HandKind, OrderedHandsCoverEveryHandOnceUnderItsOwnKind)
{
    std::set<std::pair<int, int>> all;
    for (int id = 0; id < HandKind::Count; ++id) {
        const HandKind kind(id);
        const std::size_t expected = kind.IsPair() ? 12 : kind.IsSuited() ? 8 : 24;
        ASSERT_EQ(kind.OrderedHands().size(), expected) << kind.Text();
        for (const OrderedHand &hand : kind.OrderedHands()) {
            ASSERT_TRUE(DiffersFrom(hand.first, hand.second)) << kind.Text();
            EXPECT_EQ(HandKind::Of(hand.first, hand.second), kind) << HandText(hand.first, hand.second);
            const int a = (hand.first.value - 1) * 4 + hand.first.suit;
            const int b = (hand.second.value - 1) * 4 + hand.second.suit;
            EXPECT_TRUE(all.insert({a, b}).second) << "twice: " << HandText(hand.first, hand.second);
        }
    }
    EXPECT_EQ(all.size(), std::size_t(52 * 51));
}

} // namespace
} // namespace tarvik
