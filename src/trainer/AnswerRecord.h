#pragma once

#include "trainer/HandKind.h"

#include <cstdint>
#include <string>

namespace tarvik {

// How a cell with several answers was graded; the drill of the built-in
// chart, whose cells all have one answer, grades by the most frequent.
enum class GradingMode : std::uint8_t {
    MostFrequent, // right: the answer with the largest share (any of equals)
    AnyPlayed,    // right: any answer played at least a set share of the time
    RandomNumber, // right: the answer whose band holds a number 1 to 100
};

// One scored answer: what the drill hands on to the history, and what the
// history gives back when it is replayed. The caller fills every field, the
// time included, so that a test can script a whole history.
struct AnswerRecord {
    std::int64_t atMs = 0;     // UTC, milliseconds since the epoch
    // The local clock's offset from UTC when the answer was given, in
    // minutes: with atMs it fixes the player's day of the answer anywhere.
    int utcOffsetMinutes = 0;
    std::string chartId;
    std::string chartFingerprint; // HandChart::Fingerprint() when answered
    OrderedHand hand;          // as dealt, left card first
    int truth = 0;             // the chart's answer that counted as right (index)
    int given = 0;             // the answer given (index)
    std::string truthLabel;    // their labels in the chart when answered
    std::string givenLabel;
    // The cell's answers with their shares when it was mixed, as
    // "Raise 0.7;Fold 0.3"; empty when one answer had it all.
    std::string cell;
    GradingMode grading = GradingMode::MostFrequent;
    int randomNumber = 0;      // 1 to 100 under GradingMode::RandomNumber, else 0
    bool right = false;
    std::int64_t answerMs = 0; // from the hand being shown to the answer; 0 unknown
    // The answer was given after the hand's answer had been looked up.
    bool lookedUp = false;
    // A second answer to the same shown hand (a key already queued while the
    // verdict was painted): kept, but not a fresh recall.
    bool repeated = false;
    // The dealing options in force, as stable words ("pairs-only,rank=T,uniform").
    std::string filters;
    // Kept by the history: the program run the answer belongs to (0: none).
    std::int64_t runId = 0;

    HandKind Kind() const { return HandKind::Of(hand.first, hand.second); }

    friend bool operator==(const AnswerRecord &, const AnswerRecord &) = default;
};

} // namespace tarvik
