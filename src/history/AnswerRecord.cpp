#include "history/AnswerRecord.h"

namespace tarvik {

namespace {

bool IsCard(int value, int suit)
{
    return value >= 1 && value <= 13 && suit >= 0 && suit <= 3;
}

bool IsGroup(int group)
{
    return group >= 0 && group <= 8;
}

} // namespace

bool AnswerRecord::IsValid() const
{
    return IsCard(firstValue, firstSuit) && IsCard(secondValue, secondSuit) && !kind.empty() &&
           IsGroup(trueGroup) && IsGroup(answer) && answerMs >= 0;
}

} // namespace tarvik
