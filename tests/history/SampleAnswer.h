#pragma once

#include "history/AnswerRecord.h"

#include <cstdint>
#include <string>

namespace tarvik::test {

// An answer with what a statistic reads spelled out and the rest plausible.
inline AnswerRecord SampleAnswer(std::int64_t atMs, const std::string &kind, int trueGroup,
                                 int answer, std::int64_t answerMs)
{
    AnswerRecord record;
    record.atMs = atMs;
    record.firstValue = 1;
    record.firstSuit = 0;
    record.secondValue = 13;
    record.secondSuit = 3;
    record.kind = kind;
    record.trueGroup = trueGroup;
    record.answer = answer;
    record.right = trueGroup == answer;
    record.answerMs = answerMs;
    record.filters = "zero-off,pairs";
    return record;
}

} // namespace tarvik::test
