#pragma once

#include "trainer/HandChart.h"
#include "trainer/HandKind.h"
#include "trainer/WeightedRange.h"

#include <span>

namespace tarvik {

// The edits the charts window makes to a chart, as plain functions on a
// value, so that the window only decides which one and the undo stack keeps
// the chart before and after.

// Gives `answer` the whole share of every combination of the kinds.
void PaintKinds(HandChart &chart, std::span<const HandKind> kinds, int answer);

// Gives `answer` `share` of every combination of the kinds. The rest goes to
// the other answers in proportion to what they had; when they had nothing,
// to the default answer. False, and nothing changed, when no answer could
// take the rest (the default answer itself below 100 % in a cell it holds whole).
bool SetFrequency(HandChart &chart, std::span<const HandKind> kinds, int answer, Share share);

// Makes `range` the answer's range: each combination's share of the answer is
// its weight. The default answer takes up the difference; where the other
// answers would then hold more than the whole, they give way in proportion,
// since the range just typed is what the player means. The default answer's
// own range is whatever the others leave, so it cannot be set.
bool SetAnswerRange(HandChart &chart, int answer, const WeightedRange &range);

// The dealt range as weights of 0 and FullShare.
WeightedRange DealtRange(const HandChart &chart);
// Deals the combinations of weight above 0, and no others.
void SetDealtRange(HandChart &chart, const WeightedRange &range);
void SetDealtKinds(HandChart &chart, std::span<const HandKind> kinds, bool dealt);
// The dealt share of a kind's combinations, from 0 to 1.
double DealtShare(const HandChart &chart, HandKind kind);

// An answer's combinations, each counted by its share, over all 1,326 and
// over the dealt ones.
struct AnswerCount {
    double combos = 0;
    double dealtCombos = 0;
};
AnswerCount CountAnswer(const HandChart &chart, int answer);

} // namespace tarvik
