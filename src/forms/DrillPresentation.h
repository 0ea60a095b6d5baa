#pragma once

#include "trainer/HandChart.h"
#include "trainer/Trainer.h"
#include "trainer/Types.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik {

// How the main window words and colours the drill's state: the texts on
// screen and the sentences a screen reader speaks. The core reports values;
// everything a player reads is made here, through tr().
namespace DrillPresentation {

// The answer the verdict shows, as the chart labels it; empty when none is shown.
QString VerdictText(const HandChart &chart, const Verdict &verdict);
// Green when right, red when wrong, black when looked up or after a reset,
// and the window's own text colour before anything happened.
ColorValue VerdictColor(const Verdict &verdict);
// "Last Group" before the first deal, then "Last Group " or "This Group ".
QString SubjectCaption(VerdictSubject subject);
QString CountText(int count);
// "0%" before anything was scored or reset, else the percentage and " %".
QString SuccessText(std::optional<int> percent);
// The hand as dealt, its group and the answer given; empty texts where the
// row holds nothing.
QStringList ErrorRowTexts(const HandChart &chart, const ErrorRow &row);

// For a screen reader: "Right, group 4", "Wrong: group 4, you answered 5",
// "Group 4" (looked up, or after a reset), "No answer yet".
QString VerdictSentence(const HandChart &chart, const Verdict &verdict);
// An error row as a sentence: "7As: group 5, you answered 3".
QString ErrorSentence(const QStringList &cells);

} // namespace DrillPresentation

} // namespace tarvik
