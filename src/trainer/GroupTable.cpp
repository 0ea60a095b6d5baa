#include "trainer/GroupTable.h"

namespace tarvik {

std::string HandText(const TPlayingCard &first, const TPlayingCard &second)
{
    std::string text{RankLetter(first.Value), RankLetter(second.Value)};
    if (first.Suit == second.Suit)
        text += 's';
    return text;
}

} // namespace tarvik
