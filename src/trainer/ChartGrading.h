#pragma once

#include "trainer/AnswerRecord.h"
#include "trainer/HandChart.h"

#include <string>

namespace tarvik {

// How a drill grades answers to a chart's cells.
struct GradingRule {
    GradingMode mode = GradingMode::MostFrequent;
    // Under GradingMode::AnyPlayed, the least share an answer needs to count;
    // the most frequent answer counts whatever the bar.
    Share anyPlayedAtLeast = 2500;

    friend bool operator==(const GradingRule &, const GradingRule &) = default;
};

struct GradedAnswer {
    bool right = false;
    // The answer shown as the right one: the answer given when it counted,
    // else the one the rule points at.
    int truth = 0;
};

// The answer whose band holds the number: the answers lie side by side in
// the chart's order on 1 to 100, each as wide as its share (Raise 70 %, Fold
// 30 %: 1 to 70 raise, 71 to 100 fold).
int AnswerOfNumber(const HandChart &chart, Combo combo, int number);

// Grades `given` for a combination; `number` (1 to 100) is only read under
// GradingMode::RandomNumber.
GradedAnswer GradeAnswer(const HandChart &chart, Combo combo, int given, const GradingRule &rule,
                         int number = 0);

// The cell's answers and shares as "Raise 0.7;Fold 0.3", leaving out those
// never played; empty when one answer has it all.
std::string MixedCellText(const HandChart &chart, Combo combo);

// A share as the shortest decimal fraction: 0.7, 0.25, 1.
std::string ShareText(Share share);

} // namespace tarvik
