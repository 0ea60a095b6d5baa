#include "trainer/Ranks.h"

namespace tarvik {

std::string HandText(const PlayingCard &first, const PlayingCard &second)
{
    std::string text{RankLetter(first.value), RankLetter(second.value)};
    if (first.suit == second.suit)
        text += 's';
    return text;
}

} // namespace tarvik
