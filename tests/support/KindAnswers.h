#pragma once

#include "trainer/AnswerRecord.h"
#include "trainer/HandKind.h"

#include <cstdint>
#include <tuple>

namespace tarvik::test {

// An answer to some hand of a kind: all the memory of hand kinds reads.
inline AnswerRecord Answered(std::int64_t atMs, int kindId, bool right, std::int64_t answerMs)
{
    AnswerRecord record;
    record.atMs = atMs;
    record.hand = HandKind(kindId).OrderedHands().front();
    record.right = right;
    record.answerMs = answerMs;
    return record;
}

// What of an answer the memory reads, to compare in one go.
inline std::tuple<std::int64_t, int, bool, std::int64_t> MemoryView(const AnswerRecord &record)
{
    return {record.atMs, record.Kind().Id(), record.right, record.answerMs};
}

} // namespace tarvik::test
