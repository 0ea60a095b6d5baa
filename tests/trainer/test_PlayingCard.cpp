/*
 * Checks value clamping, random dealing and comparison of cards, then the clock-based random
 * source. Dealing runs on a scripted source whose draws are known, so the expected card is exact;
 * the clock source is tested for its bounds alone.
 */
#include "support/ScriptedRandom.h"
#include "trainer/PlayingCard.h"
#include "trainer/Random.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

using test::Card;
using test::ScriptedRandom;

TEST(PlayingCard, ValueWriteClampsIntoOneToThirteen)
{
    const struct {
        int written;
        int stored;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {13, 13}, {14, 13}, {255, 13}, {1000, 13}};
    for (const auto &c : cases) {
        PlayingCard card;
        card.SetValue(c.written);
        EXPECT_EQ(card.value, c.stored) << "writing " << c.written;
    }
}

TEST(PlayingCard, DealRandomDrawsSuitThenValueWithTheSuitMapping)
{
    // Suit draws 0 to 3 stand for hearts, clubs, spades and diamonds. The value draw counts from
    // zero, so 12 deals a 13.
    const struct {
        int suitDraw;
        int valueDraw;
        PlayingCard dealt;
    } cases[] = {
        {2, 0, Card(1, Spades)},   {0, 12, Card(13, Hearts)}, {1, 4, Card(5, Clubs)},
        {3, 9, Card(10, Diamonds)},
    };
    for (const auto &c : cases) {
        ScriptedRandom random({c.suitDraw, c.valueDraw});
        // No case deals this starting card, so a deal that changed nothing would fail.
        PlayingCard card{7, Clubs};
        DealRandom(card, random);
        EXPECT_EQ(card, c.dealt) << "draws " << c.suitDraw << ", " << c.valueDraw;
        // Both scripted draws must be used up: one for the suit, one for the value.
        EXPECT_EQ(random.Remaining(), 0u);
        EXPECT_EQ(random.reseeds, 0) << "DealRandom never reseeds";
    }
}

TEST(PlayingCard, DiffersFromComparesValueAndSuit)
{
    EXPECT_TRUE(DiffersFrom(Card(1, Spades), Card(1, Hearts)));
    EXPECT_TRUE(DiffersFrom(Card(1, Spades), Card(2, Spades)));
    EXPECT_FALSE(DiffersFrom(Card(1, Spades), Card(1, Spades)));
}

TEST(ClockRandomSource, StaysInRange)
{
    ClockRandomSource random;
    for (int n : {1, 2, 13, 52}) {
        for (int i = 0; i < 200; ++i) {
            const int r = random.Below(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
        }
    }
    random.Reseed();
    EXPECT_EQ(random.Below(0), 0) << "an empty range gives 0 rather than undefined behaviour";
}

} // namespace
} // namespace tarvik
