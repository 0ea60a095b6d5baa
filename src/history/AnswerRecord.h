#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

// One scored answer as the trainer saw it. The caller fills every field,
// the time included, so that a test can script a whole history.
struct AnswerRecord {
    std::int64_t atMs = 0;       // UTC, milliseconds since the epoch
    int firstValue = 1;          // 1 = Ace ... 13 = King
    int firstSuit = 0;           // 0 spades, 1 diamonds, 2 clubs, 3 hearts
    int secondValue = 1;
    int secondSuit = 0;
    std::string kind;            // "AKs", "T9o", "QQ"
    int trueGroup = 0;           // 0..8
    int answer = 0;              // 0..8
    bool right = false;
    std::int64_t answerMs = 0;   // how long the answer took
    std::string filters;         // the filters and dealing mode in force, as composed by the caller

    // Whether every value is one the history can keep; Record() refuses the rest.
    bool IsValid() const;
};

// The part of an answer a scheduler replays at start-up. The kind points into
// the history's own row and is valid only during the callback.
struct AnswerTrace {
    std::int64_t atMs = 0;
    std::string_view kind;
    bool right = false;
    std::int64_t answerMs = 0;
};

} // namespace tarvik
