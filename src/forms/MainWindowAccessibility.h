#pragma once

// What a screen reader hears of the main window. The visible texts stay as
// they are; the controls get accessible names (and descriptions) that say
// what they are, and the outputs tell of their changes as they happen.

#include "forms/MainWindow.h"

namespace tarvik {

// Names every control of the window; once, after the controls are made.
void NameControls(const MainWindow::Controls &ui);

// Follows one changed output of the trainer: the verdict as a sentence
// ("Right, group 4", "Wrong: group 4, you answered 5", "Group 4"), the
// counts and the success rate as values, the error table's rows.
void UpdateAccessibleOutput(const MainWindow::Controls &ui, const Trainer &trainer,
                            TrainerView::Output output);

} // namespace tarvik
