/*
 * Checks how a deck builds, deals, shuffles and frees its card widgets on a shown window. A deck
 * lays its cards on one pile point and deals from the highest index down to 0, after which the top
 * index is -1. A shuffle gathers the cards, dealt ones included, back on the pile face down and
 * makes them dealable again. Cards and deck draw from the fixture's forwarding source, so a test
 * can put a scripted one behind it to count reseeds and fix the order. Card lifetime is shared
 * with the window, so destruction is tested from both sides.
 */
#include "cards/CardWidget.h"
#include "cards/Deck.h"

#include "CardTestSupport.h"
#include "platform/PictureResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace tarvik {
namespace {

using test::CardArea;
using test::OnScreen;
using test::PaintRecorder;
using test::RecordingRandom;
using test::Rgb;

class DeckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void Settle() { test::Settle(); }

    // What lies on top of the pile on the screen.
    QImage PileOnScreen() { return CardArea(OnScreen(window.get()), pile); }

    // Declared before the window so that it outlives the cards the window may still own when the
    // fixture ends.
    test::ForwardingRandom random;
    std::unique_ptr<QWidget> window;
    const QPoint pile{150, 40};
};

// Four cards share a value, so index 5 is value 5 / 4 + 1 = 2 with suit 5 % 4 = 1, Diamonds, and
// index 51 is the king of hearts.
int ValueAt(int index) { return index / 4 + 1; }
CardSuit SuitAt(int index) { return CardSuit(index % 4); }

// The number asked for is clamped to 1 through 52: -5 and 0 build one card, 60 builds 52.
struct CountCase {
    int asked;
    int count;
};

class DeckCountTest : public DeckTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(DeckCountTest, BuildsAcesFirstWithOnlyTheTopCardShowingItsBack)
{
    RecordingRandom source;
    // In place before the deck is built, because the reseeds being counted happen during
    // construction. A request for 60 builds 52 cards and so expects 53 reseeds.
    const test::ForwardingRandom::Use scoped(random, source);
    Deck deck(window.get(), pile, GetParam().asked, random);
    const int count = GetParam().count;

    ASSERT_EQ(deck.Count(), count);
    EXPECT_EQ(deck.TopIndex(), count - 1);
    EXPECT_EQ(source.reseeds, count + 1) << "every card reseeds, then the deck once more";
    EXPECT_EQ(window->findChildren<CardWidget *>().size(), qsizetype(count));
    for (int i = 0; i < count; ++i) {
        const CardWidget *card = deck.Card(i);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->parentWidget(), window.get());
        EXPECT_EQ(card->Value(), ValueAt(i)) << "index " << i;
        EXPECT_EQ(card->Suit(), SuitAt(i)) << "index " << i;
        EXPECT_EQ(card->pos(), pile) << "index " << i;
        EXPECT_EQ(card->DeckType(), Standard1);
        EXPECT_EQ(card->ShowDeck(), i == count - 1) << "index " << i;
        EXPECT_EQ(card->isVisible(), i == count - 1) << "index " << i;
    }
    Settle();
    EXPECT_EQ(PileOnScreen(), Rgb(LoadBitmapResource("STD1")));
}

INSTANTIATE_TEST_SUITE_P(Counts, DeckCountTest,
                         ::testing::Values(CountCase{-5, 1}, CountCase{0, 1}, CountCase{1, 1},
                                           CountCase{5, 5}, CountCase{52, 52}, CountCase{60, 52}));

TEST_F(DeckTest, DeckWithoutCountHoldsFiftyTwo)
{
    Deck deck(window.get(), pile, random);
    EXPECT_EQ(deck.Count(), 52);
    EXPECT_EQ(deck.Card(51)->Value(), 13);
    EXPECT_EQ(deck.Card(51)->Suit(), Hearts);
}

TEST_F(DeckTest, DealsEveryCardOnceFromTheTopShowingTheNextBack)
{
    Deck deck(window.get(), pile, random);
    const QImage back = Rgb(LoadBitmapResource("STD1"));
    for (int i = 51; i >= 0; --i) {
        CardWidget *card = nullptr;
        ASSERT_TRUE(deck.NextCard(card)) << "deal " << 52 - i;
        // Dealing lowers the top index but leaves the card at its index, so Card(i) still finds
        // it.
        ASSERT_EQ(card, deck.Card(i));
        EXPECT_EQ(card->Value(), ValueAt(i));
        EXPECT_EQ(card->Suit(), SuitAt(i));
        EXPECT_EQ(card->pos(), pile) << "the deck does not move a dealt card";
        EXPECT_TRUE(card->ShowDeck()) << "nor turn it";
        // Like a caller: take the dealt card off the pile and turn it up.
        card->move(10, 180);
        card->SetShowDeck(false);
        Settle();
        // The last deal, i = 0, uncovers no further card, so there is nothing to check on the
        // pile.
        if (i > 0) {
            EXPECT_TRUE(deck.Card(i - 1)->isVisible());
            EXPECT_TRUE(deck.Card(i - 1)->ShowDeck());
            EXPECT_EQ(PileOnScreen(), back) << "the next card's back must show after deal " << 52 - i;
        }
    }
    EXPECT_EQ(deck.TopIndex(), -1);
}

TEST_F(DeckTest, ExhaustedDeckKeepsSayingNoAndLeavesTheOutCardAlone)
{
    Deck deck(window.get(), pile, 2, random);
    CardWidget *card = nullptr;
    ASSERT_TRUE(deck.NextCard(card));
    ASSERT_TRUE(deck.NextCard(card));
    EXPECT_EQ(card, deck.Card(0));
    CardWidget sentinel(window.get(), random);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A valid pointer to a card outside the deck shows that a refused deal writes nothing to
        // the caller's variable, not even null.
        card = &sentinel;
        EXPECT_FALSE(deck.NextCard(card));
        EXPECT_EQ(card, &sentinel);
    }
    EXPECT_EQ(deck.TopIndex(), -1);
}

// Holds after a shuffle, not for a new deck, where only the top card is visible. Call it before
// dealing again, since a deal lowers the top index.
void ExpectGatheredFaceDown(Deck &deck, QWidget *window, QPoint pile)
{
    for (int i = 0; i < deck.Count(); ++i) {
        const CardWidget *card = deck.Card(i);
        EXPECT_EQ(card->pos(), pile) << "index " << i;
        EXPECT_TRUE(card->ShowDeck()) << "index " << i;
        EXPECT_TRUE(card->isVisible()) << "index " << i;
    }
    EXPECT_EQ(deck.TopIndex(), deck.Count() - 1);
    // childAt gives the topmost visible child at a point, and (35, 48) is about the middle of a 71
    // x 96 card.
    EXPECT_EQ(window->childAt(pile + QPoint(35, 48)), deck.Card(deck.Count() - 1))
        << "the card dealt next must lie on top";
}

TEST_F(DeckTest, ShuffleGoldenOrderForAScriptedSource)
{
    Deck deck(window.get(), pile, 5, random);
    CardWidget *dealt = nullptr;
    ASSERT_TRUE(deck.NextCard(dealt));
    // Moved and turned like a card in play, so the shuffle has to bring it back and turn it down.
    dealt->move(10, 180);
    dealt->SetShowDeck(false);

    RecordingRandom source({0, 0, 0, 0});
    const test::ForwardingRandom::Use scoped(random, source);
    deck.Shuffle();

    EXPECT_EQ(source.reseeds, 1);
    // Step i asks for a number below i + 1, from index 4 down to 1; index 0 needs no step. With
    // zeros drawn, the 2 of spades goes from index 4 to 0, then to 3, and the ace of spades ends
    // at index 4.
    EXPECT_EQ(source.asked, (std::vector<int>{5, 4, 3, 2}));
    // Swapping each index with 0 from the top down.
    const std::pair<int, CardSuit> expected[] = {{1, Diamonds}, {1, Clubs}, {1, Hearts}, {2, Spades}, {1, Spades}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(deck.Card(i)->Value(), expected[i].first) << "index " << i;
        EXPECT_EQ(deck.Card(i)->Suit(), expected[i].second) << "index " << i;
    }
    ExpectGatheredFaceDown(deck, window.get(), pile);

    // Everything, the card dealt before included, is dealable again.
    std::set<CardWidget *> seen;
    CardWidget *card = nullptr;
    while (deck.NextCard(card))
        seen.insert(card);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(DeckTest, ShuffleOfOneCardDrawsNothing)
{
    Deck deck(window.get(), pile, 1, random);
    CardWidget *card = nullptr;
    ASSERT_TRUE(deck.NextCard(card));
    card->move(10, 180);
    card->SetShowDeck(false);
    RecordingRandom source;
    const test::ForwardingRandom::Use scoped(random, source);
    deck.Shuffle();
    // One card leaves nothing to swap, yet it must still be gathered and turned face down.
    EXPECT_TRUE(source.asked.empty());
    ExpectGatheredFaceDown(deck, window.get(), pile);
    EXPECT_EQ(deck.TopIndex(), 0);
}

TEST_F(DeckTest, ShufflePaintsEachPlacedCardWithEvenIndexesMovedAside)
{
    Deck deck(window.get(), pile, random);
    deck.Shuffle(); // lays every card out visibly, so each one paints below
    Settle();

    PaintRecorder recorder;
    // Watched only after the first shuffle has settled, so the records hold the second shuffle's
    // paints alone.
    for (int i = 0; i < 52; ++i)
        recorder.Watch(deck.Card(i));
    std::vector<int> draws;
    // The remainder keeps each draw within 0 to i, the range step i asks for: i = 51 gives 360 %
    // 52 = 48, and i = 1 gives 10 % 2 = 0.
    for (int i = 51; i >= 1; --i)
        draws.push_back((i * 7 + 3) % (i + 1));
    RecordingRandom source(draws);
    const test::ForwardingRandom::Use scoped(random, source);
    deck.Shuffle();

    // Index i is final once step i has swapped; its card painted there and then.
    for (int i = 1; i < 52; ++i) {
        const CardWidget *card = deck.Card(i);
        // Even indexes are painted aside at x = 8 and odd ones on the pile at x = 150. A card may
        // paint more than once, so one matching record is enough.
        const int expectedX = i % 2 == 0 ? 8 : pile.x();
        bool seen = false;
        for (const auto &paint : recorder.paints)
            seen = seen || (paint.widget == card && paint.pos == QPoint(expectedX, pile.y()));
        EXPECT_TRUE(seen) << "index " << i << " was not painted at x = " << expectedX;
    }
    ExpectGatheredFaceDown(deck, window.get(), pile);
    Settle();
    EXPECT_EQ(PileOnScreen(), Rgb(LoadBitmapResource("STD1")));
    // The middle of a card left at x = 8 would be here.
    EXPECT_EQ(window->childAt(QPoint(8 + 35, pile.y() + 48)), nullptr) << "nothing may stay aside";
}

TEST_F(DeckTest, ChangedDesignShowsOnThePile)
{
    Deck deck(window.get(), pile, 3, random);
    // The hidden cards get the design too, though only the top one can show it here.
    for (int i = 0; i < deck.Count(); ++i)
        deck.Card(i)->SetDeckType(Shell);
    Settle();
    EXPECT_EQ(PileOnScreen(), Rgb(LoadBitmapResource("SHELL")));
}

TEST_F(DeckTest, DeckFreesItsCardsDealtOrNot)
{
    {
        Deck deck(window.get(), pile, 10, random);
        CardWidget *card = nullptr;
        deck.NextCard(card);
        card->setParent(nullptr); // a caller may even take a dealt card elsewhere
        // Back under the window, so the search below would find the card if the deck had not freed
        // it.
        card->setParent(window.get());
    }
    EXPECT_TRUE(window->findChildren<CardWidget *>().isEmpty());
}

TEST_F(DeckTest, DeckOutlivingItsWindowIsSafe)
{
    auto deck = std::make_unique<Deck>(window.get(), pile, 52, random);
    // Deletes the cards as children of the window while the deck still exists; the deck must then
    // report null for them, not stale pointers.
    window.reset();
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(deck->Card(i), nullptr);
    deck->Shuffle(); // nothing left to touch, and nothing touched
    deck.reset();    // must not free the cards a second time (ASan watches)
}

} // namespace
} // namespace tarvik
