#include "cards/CardWidget.h"

#include "support/AccessibleEvents.h"
#include "support/ScriptedRandom.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <memory>

namespace tarvik {
namespace {

QString SpokenName(const CardWidget &card)
{
    return QAccessible::queryAccessibleInterface(const_cast<CardWidget *>(&card))->text(QAccessible::Name);
}

class CardForScreenReader : public ::testing::Test {
protected:
    void SetUp() override { card = new CardWidget(&window, random); }

    test::ForwardingRandom random;
    QWidget window;
    CardWidget *card = nullptr;
};

TEST_F(CardForScreenReader, TellsItsNameFromTheStart)
{
    EXPECT_EQ(SpokenName(*card), "Ace of hearts");
}

struct NameCase {
    int value;
    CardSuit suit;
    const char *name;
};

class CardName : public CardForScreenReader, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CardName, FollowsValueAndSuit)
{
    card->SetValue(GetParam().value);
    card->SetSuit(GetParam().suit);
    EXPECT_EQ(SpokenName(*card), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cards, CardName,
                         ::testing::Values(NameCase{11, Clubs, "Jack of clubs"}, NameCase{1, Spades, "Ace of spades"},
                                           NameCase{10, Hearts, "Ten of hearts"},
                                           NameCase{2, Diamonds, "Two of diamonds"},
                                           NameCase{12, Hearts, "Queen of hearts"},
                                           NameCase{13, Spades, "King of spades"},
                                           NameCase{7, Clubs, "Seven of clubs"},
                                           // Clamped as the value is.
                                           NameCase{0, Clubs, "Ace of clubs"}, NameCase{20, Clubs, "King of clubs"}));

TEST_F(CardForScreenReader, ABackIsACardBackWhateverItsDesign)
{
    card->SetShowDeck(true);
    EXPECT_EQ(SpokenName(*card), "Card back");
    card->SetDeckType(Fishes2);
    card->SetValue(9);
    EXPECT_EQ(SpokenName(*card), "Card back");
    card->SetShowDeck(false);
    EXPECT_EQ(SpokenName(*card), "Nine of hearts");
}

TEST_F(CardForScreenReader, EveryNewCardIsToldOnceAndARandomDealToo)
{
    test::AccessibleEvents events;
    card->SetValue(11);
    card->SetValue(11); // the same card again
    card->SetSuit(Clubs);
    EXPECT_EQ(events.Of(card, QAccessible::NameChanged).size(), 2u);

    test::ScriptedRandom scripted;
    scripted.PushHand(test::Card(5, Diamonds), test::Card(6, Diamonds));
    const test::ForwardingRandom::Use scope(random, scripted);
    card->DealRandom();
    EXPECT_EQ(SpokenName(*card), "Five of diamonds");
    EXPECT_EQ(events.Of(card, QAccessible::NameChanged).size(), 3u);
}

} // namespace
} // namespace tarvik
