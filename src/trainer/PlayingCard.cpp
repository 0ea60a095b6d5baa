#include "trainer/PlayingCard.h"

#include "trainer/Random.h"

namespace tarvik {

void DealRandom(PlayingCard &card, RandomSource &random)
{
    static constexpr CardSuit kSuitOfDraw[4] = {Hearts, Clubs, Spades, Diamonds};
    card.suit = kSuitOfDraw[random.Below(4)];
    card.value = CardValue(random.Below(13) + 1);
}

} // namespace tarvik
