#include "trainer/PlayingCard.h"

#include "trainer/Random.h"

namespace tarvik {

void DealRandom(TPlayingCard &card)
{
    static constexpr TCardSuit kSuitOfDraw[4] = {Hearts, Clubs, Spades, Diamonds};
    card.Suit = kSuitOfDraw[Random(4)];
    card.Value = TCardValue(Random(13) + 1);
}

} // namespace tarvik
