#include "support/ScriptedRandom.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Ranks.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::Card;

// The group the built-in chart answers for two cards.
int HandGroup(const PlayingCard &a, const PlayingCard &b)
{
    return BuiltInCharts::HandGroups().PureAnswer(Combo::Of(a, b)).value_or(-1);
}

// The group-by-group listing, written out independently of the table: each
// kind of hand, higher rank first, "s" for suited and "o" for offsuit.
const std::map<int, std::vector<std::string>> kListing = {
    {1, {"AA", "KK", "QQ", "JJ", "AKs"}},
    {2, {"TT", "AQs", "AJs", "KQs", "AKo"}},
    {3, {"99", "ATs", "KJs", "QJs", "JTs", "AQo"}},
    {4, {"88", "KTs", "QTs", "J9s", "T9s", "98s", "AJo", "KQo"}},
    {5, {"77", "A9s", "A8s", "A7s", "A6s", "A5s", "A4s", "A3s", "A2s", "Q9s", "T8s", "97s",
         "87s", "76s", "65s", "KJo", "QJo", "JTo"}},
    {6, {"66", "55", "K9s", "J8s", "86s", "54s", "ATo", "KTo", "QTo"}},
    {7, {"44", "33", "22", "K8s", "K7s", "K6s", "K5s", "K4s", "K3s", "K2s", "Q8s", "75s", "64s",
         "43s", "J9o", "T9o", "98o"}},
    {8, {"J7s", "96s", "85s", "74s", "53s", "42s", "32s", "A9o", "K9o", "Q9o", "J8o", "T8o",
         "87o", "76o", "65o", "54o"}},
};

// The kind of a hand in the listing's notation.
std::string Kind(const PlayingCard &a, const PlayingCard &b)
{
    const bool aHigher = RankIndex(a.value) <= RankIndex(b.value);
    const PlayingCard &high = aHigher ? a : b;
    const PlayingCard &low = aHigher ? b : a;
    std::string kind{RankLetter(high.value), RankLetter(low.value)};
    if (a.value != b.value)
        kind += a.suit == b.suit ? 's' : 'o';
    return kind;
}

std::vector<PlayingCard> AllCards()
{
    std::vector<PlayingCard> cards;
    for (int v = 1; v <= 13; ++v)
        for (int s = 0; s < 4; ++s)
            cards.push_back(Card(v, CardSuit(s)));
    return cards;
}

TEST(GroupTable, MatchesTheGroupByGroupListingForEveryKindOfHand)
{
    std::map<std::string, int> expected;
    for (const auto &[group, kinds] : kListing)
        for (const auto &kind : kinds)
            expected[kind] = group;
    ASSERT_EQ(expected.size(), 84u) << "the listing names 84 kinds of hand";

    std::set<std::string> seen;
    const auto cards = AllCards();
    for (const auto &a : cards) {
        for (const auto &b : cards) {
            if (!DiffersFrom(a, b))
                continue;
            const std::string kind = Kind(a, b);
            seen.insert(kind);
            const auto it = expected.find(kind);
            const int want = it == expected.end() ? 0 : it->second;
            EXPECT_EQ(HandGroup(a, b), want) << kind << " dealt as " << HandText(a, b);
        }
    }
    EXPECT_EQ(seen.size(), 169u);
}

TEST(GroupTable, CountsOverAllOrderedHands)
{
    std::array<int, 9> counts{};
    const auto cards = AllCards();
    for (const auto &a : cards)
        for (const auto &b : cards)
            if (DiffersFrom(a, b))
                ++counts[HandGroup(a, b)];
    const std::array<int, 9> expected = {1576, 56, 60, 68, 100, 196, 128, 196, 272};
    EXPECT_EQ(counts, expected);
}

TEST(GroupTable, PairsFollowTheDiagonalRule)
{
    const std::map<int, int> groupOfPair = {{1, 1}, {13, 1}, {12, 1}, {11, 1}, {10, 2}, {9, 3}, {8, 4},
                                            {7, 5}, {6, 6}, {5, 6}, {4, 7}, {3, 7}, {2, 7}};
    for (const auto &[value, group] : groupOfPair)
        EXPECT_EQ(HandGroup(Card(value, Spades), Card(value, Hearts)), group) << "pair of " << value;
}

struct GroupCase {
    PlayingCard first;
    PlayingCard second;
    int group;
};

class HandGroupCase : public ::testing::TestWithParam<GroupCase> {};

TEST_P(HandGroupCase, IsTheSameInEitherOrder)
{
    const GroupCase &c = GetParam();
    EXPECT_EQ(HandGroup(c.first, c.second), c.group) << HandText(c.first, c.second);
    EXPECT_EQ(HandGroup(c.second, c.first), c.group) << HandText(c.second, c.first);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, HandGroupCase,
    ::testing::Values(GroupCase{Card(1, Spades), Card(13, Spades), 1},
                      GroupCase{Card(1, Spades), Card(13, Hearts), 2},
                      GroupCase{Card(7, Clubs), Card(2, Diamonds), 0},
                      GroupCase{Card(7, Clubs), Card(2, Clubs), 0},
                      GroupCase{Card(10, Hearts), Card(7, Hearts), 0},
                      GroupCase{Card(7, Hearts), Card(5, Hearts), 7},
                      GroupCase{Card(5, Diamonds), Card(3, Diamonds), 8},
                      GroupCase{Card(7, Diamonds), Card(1, Diamonds), 5}));

struct TextCase {
    PlayingCard first;
    PlayingCard second;
    const char *text;
};

class HandTextCase : public ::testing::TestWithParam<TextCase> {};

TEST_P(HandTextCase, KeepsTheOrderDealtAndMarksSuited)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(HandText(c.first, c.second), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Notation, HandTextCase,
    ::testing::Values(TextCase{Card(13, Spades), Card(1, Hearts), "KA"},
                      TextCase{Card(10, Clubs), Card(10, Hearts), "TT"},
                      TextCase{Card(9, Diamonds), Card(2, Diamonds), "92s"},
                      TextCase{Card(7, Diamonds), Card(1, Diamonds), "7As"},
                      TextCase{Card(1, Diamonds), Card(7, Diamonds), "A7s"},
                      TextCase{Card(11, Clubs), Card(12, Hearts), "JQ"}));

} // namespace
} // namespace tarvik
