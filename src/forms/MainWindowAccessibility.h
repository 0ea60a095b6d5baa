#pragma once

// What a screen reader hears of the main window. The visible texts stay as
// they are; the controls get accessible names (and descriptions) that say
// what they are, and the drill's state tells of its changes as they happen.

#include "forms/MainWindow.h"

namespace tarvik {

// Names every control of the window; once, after the controls are made.
void NameControls(const MainWindow::Controls &ui, const HandChart &chart);

// Follows what changed from `before` to `after`: the verdict as a sentence
// ("Right, group 4", "Wrong: group 4, you answered 5", "Group 4"), spoken by
// a screen reader whenever `verdictGiven` (an answer or a check, even one that
// repeats the last sentence), the counts and the success rate, the error
// table's rows.
void AnnounceDrillChanges(const MainWindow::Controls &ui, const HandChart &chart, const DrillState &before,
                          const DrillState &after, bool verdictGiven);

} // namespace tarvik
