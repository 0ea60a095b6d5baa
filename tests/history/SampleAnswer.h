#pragma once

#include "trainer/AnswerRecord.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/HandKind.h"

#include <cstdint>
#include <string>

namespace tarvik::test {

// An answer of the built-in hand groups with what a statistic reads spelled
// out (its cards are the kind's first hand) and the rest plausible.
inline AnswerRecord SampleAnswer(std::int64_t atMs, const std::string &kind, int trueGroup,
                                 int answer, std::int64_t answerMs)
{
    AnswerRecord record;
    record.atMs = atMs;
    record.chartId = BuiltInCharts::HandGroupsId;
    record.chartFingerprint = BuiltInCharts::HandGroups().Fingerprint();
    record.hand = HandKind::Parse(kind).value().OrderedHands().front();
    record.truth = trueGroup;
    record.given = answer;
    record.truthLabel = std::to_string(trueGroup);
    record.givenLabel = std::to_string(answer);
    record.right = trueGroup == answer;
    record.answerMs = answerMs;
    record.filters = "zero-off,pairs";
    return record;
}

} // namespace tarvik::test
