#include "trainer/PlayingCard.h"

#include "trainer/Random.h"

namespace tarvik {

void DealRandom(PlayingCard &card)
{
    static constexpr CardSuit kSuitOfDraw[4] = {Hearts, Clubs, Spades, Diamonds};
    card.suit = kSuitOfDraw[Random(4)];
    card.value = CardValue(Random(13) + 1);
}

} // namespace tarvik
