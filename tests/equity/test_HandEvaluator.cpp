/*
 * Checks the hand evaluator from three sides. Chosen pairs of hands put single rules to it and to
 * the reference, full enumerations compare its category counts with the published ones, and
 * OrderAgreement compares its ordering with the reference's over every five-card hand and over
 * seeded samples of six and seven cards. A last test joins two partial hands and expects the value
 * of the whole. The order checks lean on the reference, so a failing rule case is the one to look
 * at first.
 */
#include "CategoryCounts.h"
#include "EquityTestSupport.h"
#include "OrderAgreement.h"
#include "ReferenceEvaluator.h"
#include "equity/PokerHand.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvik {
namespace {

using test::CardsOf;

struct HandPair {
    const char *rule;
    const char *stronger; // the stronger hand, or one of two equal hands
    const char *weaker;
    // The weaker hand may be of a lower category; its own is not checked.
    HandCategory category; // of the stronger hand
    bool equal = false;
};

// Each case also holds the reference to the rules, so that the long checks
// compare against something known right.
class RuleCase : public ::testing::TestWithParam<HandPair> {};

TEST_P(RuleCase, BothEvaluatorsFollowTheRule)
{
    const HandPair &c = GetParam();
    const std::vector<int> stronger = CardsOf(c.stronger);
    const std::vector<int> weaker = CardsOf(c.weaker);
    const HandValue strong = EvaluateHand(stronger);
    const HandValue weak = EvaluateHand(weaker);
    EXPECT_EQ(CategoryOf(strong), c.category) << c.rule;
    // The cast relies on HandCategory numbering the categories as the reference does, from 0 for a
    // high card to 8 for a straight flush.
    EXPECT_EQ(test::ReferenceEvaluate(stronger).category, int(c.category)) << c.rule;
    if (c.equal) {
        EXPECT_EQ(strong, weak) << c.rule;
        EXPECT_EQ(test::ReferenceEvaluate(stronger), test::ReferenceEvaluate(weaker)) << c.rule;
    } else {
        EXPECT_GT(strong, weak) << c.rule;
        EXPECT_GT(test::ReferenceEvaluate(stronger), test::ReferenceEvaluate(weaker)) << c.rule;
    }
}

// The two hands of a pair are valued separately, so they may share cards. Among the seven-card
// cases, K K 7 7 6 3 2 beats K K 7 7 5 5 4 because the third pair only supplies a kicker, 5
// against 6. With two threes the lower one serves as the pair: 8 8 8 4 4 beats 8 8 8 3 3, and the
// Ace beside the first hand plays no part.
INSTANTIATE_TEST_SUITE_P(HandEvaluator, RuleCase, ::testing::Values(
    HandPair{"a royal flush beats a lower straight flush", "As Ks Qs Js Ts", "Kh Qh Jh Th 9h", HandCategory::StraightFlush},
    HandPair{"the wheel is the lowest straight flush", "6c 5c 4c 3c 2c", "5d 4d 3d 2d Ad", HandCategory::StraightFlush},
    HandPair{"the wheel straight flush beats four Aces", "5d 4d 3d 2d Ad", "As Ah Ac Ad Ks", HandCategory::StraightFlush},
    HandPair{"four of a kind: the kicker decides", "9s 9h 9c 9d As", "9s 9h 9c 9d Ks", HandCategory::FourOfAKind},
    HandPair{"full house: the three decide before the pair", "3s 3h 3c 2d 2s", "2h 2c 2s As Ad", HandCategory::FullHouse},
    HandPair{"a flush beats a straight", "Ks 9s 7s 4s 2s", "As Kd Qc Jh Ts", HandCategory::Flush},
    HandPair{"flush: the fifth card decides", "As Ks Qs Js 9s", "Ah Kh Qh Jh 8h", HandCategory::Flush},
    HandPair{"the wheel is the lowest straight", "6c 5d 4h 3s 2c", "5s 4d 3c 2h Ah", HandCategory::Straight},
    HandPair{"the wheel beats three Aces", "5s 4d 3c 2h Ah", "As Ah Ac Kd Qs", HandCategory::Straight},
    HandPair{"a straight does not turn the corner", "Qs Kd Ac 2h 3s", "As Qd Jc 9h 7s", HandCategory::HighCard},
    HandPair{"two pair: the higher pair first", "Ks Kd 3c 3h 2s", "Qs Qd Jc Jh As", HandCategory::TwoPair},
    HandPair{"two pair: then the kicker", "Ks Kd 3c 3h 5s", "Kh Kc 3s 3d 4s", HandCategory::TwoPair},
    HandPair{"one pair: the kickers in order", "8s 8d Ac 5h 3s", "8h 8c Kc Qh Js", HandCategory::OnePair},
    HandPair{"suits never break a tie", "As Kd 9c 7h 4s", "Ah Ks 9d 7c 4d", HandCategory::HighCard, true},
    HandPair{"six cards: the best five", "As Ad Ac Kd Ks 2c", "Ks Kd Kh Ad As Qc", HandCategory::FullHouse},
    HandPair{"seven cards: a flush among them", "As Ks 2s 7s 9s 9d 9c", "Ah Kh Qd Jc Th 2c 3d", HandCategory::Flush},
    HandPair{"three pairs: the best two and the best kicker", "Kh Kc 7s 7d 6s 2d 3c", "Ks Kd 7c 7h 5s 5d 4c", HandCategory::TwoPair},
    HandPair{"two threes: the higher makes the full house", "8s 8d 8c 4h 4s 4d As", "8h 8c 8d 3h 3s 3d Ks", HandCategory::FullHouse},
    HandPair{"six in a row: the top five", "9s 8d 7c 6h 5s 4d 2c", "8h 7s 6d 5c 4h 3s Kd", HandCategory::Straight},
    HandPair{"six of a suit holding a straight flush", "9h 8h 7h 6h 5h 2h Ad", "Ah Kh Qh Jh 9h 3c 2d", HandCategory::StraightFlush},
    HandPair{"the board plays for both", "As Ks Qd Jc Th 2c 3d", "As Ks Qd Jc Th 4h 5h", HandCategory::Straight, true},
    HandPair{"four on the board: the best kicker of the seven", "7s 7d 7c 7h 2s 3d Ac", "7s 7d 7c 7h Ks Qd Jc", HandCategory::FourOfAKind}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(HandEvaluator, CountsEveryFiveCardHandAsPublished)
{
    // The counts add up to 2,598,960, which is 52 choose 5. They show only the category of each
    // hand; a wrong order within a category would pass here and is left to the order checks below.
    EXPECT_EQ(test::CountEveryHand(5), test::FiveCardCounts);
}

TEST(HandEvaluator, CountsEverySevenCardHandAsPublished)
{
    // All 133,784,560 hands, 52 choose 7. Each is built through PokerHand::With one card at a
    // time, whereas the order checks give EvaluateHand all the cards at once.
    EXPECT_EQ(test::CountEveryHand(7), test::SevenCardCounts);
}

// 7,462 hands of five that the rules tell apart, each with its own value.
TEST(HandEvaluator, OrdersEveryFiveCardHandAsTheRules)
{
    test::OrderAgreement agreement;
    // Each index starts above the one before it, so every set of five cards comes exactly once, in
    // one order.
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e)
                        agreement.Add(std::array{a, b, c, d, e});
    EXPECT_TRUE(agreement.Result());
    // Result only shows that the two evaluators agree. The count also catches a mistake they
    // share, such as both giving one value to hands that the rules tell apart.
    EXPECT_EQ(agreement.DistinctValues(), 7462u);
}

// Hands of six and seven cards, a seeded sample of each; every seven-card
// hand and ten million random ones are in the long tests.
struct SampleCase {
    int cards;
    int hands;
    std::uint64_t seed;
};

class RandomHands : public ::testing::TestWithParam<SampleCase> {};

TEST_P(RandomHands, AreOrderedAsTheRulesOrderThem)
{
    const SampleCase &c = GetParam();
    // The standard fixes this engine's output for a given seed, and RandomCards takes plain
    // remainders of it, so a failing hand comes up again on every run.
    std::mt19937_64 engine(c.seed);
    test::OrderAgreement agreement;
    for (int i = 0; i < c.hands; ++i)
        agreement.Add(test::RandomCards(engine, c.cards));
    // The number of distinct values is not checked, as a sample need not reach every one.
    EXPECT_TRUE(agreement.Result());
}

// The name is built from the card count alone, and test names must be unique, so a second case of
// the same size needs a longer name.
INSTANTIATE_TEST_SUITE_P(HandEvaluator, RandomHands, ::testing::Values(
    SampleCase{6, 100000, 6},
    SampleCase{7, 200000, 7}),
    [](const auto &info) { return std::to_string(info.param.cards) + "Cards"; });

TEST(HandEvaluator, AddsHandsAsItAddsCards)
{
    // The first five cards hold four hearts and A K Q J, the last two bring the ten of hearts.
    // Neither part has a flush or a straight, so both appear only if joining the parts carries
    // over suits as well as ranks.
    const std::vector<int> cards = CardsOf("Ah Kh Qd Jh 2h 9c Th");
    const PokerHand board = PokerHand::Of(std::span(cards).first(5));
    const PokerHand hole = PokerHand::Of(std::span(cards).last(2));
    EXPECT_EQ(board.With(hole).Value(), EvaluateHand(cards));
    EXPECT_EQ(CategoryOf(board.With(hole).Value()), HandCategory::Flush);
    // By ranks alone the hand is the straight A K Q J T, although its full value is the flush A K
    // J T 2 in hearts.
    EXPECT_EQ(CategoryOf(board.With(hole).RanksValue()), HandCategory::Straight);
}

} // namespace
} // namespace tarvik
