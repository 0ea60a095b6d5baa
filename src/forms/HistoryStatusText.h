#pragma once

#include "history/HistoryStatus.h"

#include <QCoreApplication>
#include <QString>

namespace tarvik {

// The history's status in one plain sentence for the statistics window,
// naming the file: what happened, and what it means for the answers.
class HistoryStatusText {
    Q_DECLARE_TR_FUNCTIONS(HistoryStatusText)

public:
    static QString Sentence(const HistoryStatus &status);

private:
    // "the last answer was not saved": the end of a sentence about a fault.
    static QString NotDone(HistoryOperation operation);
    // Why the file is not used as it should be, for inside parentheses.
    static QString Why(const HistoryStatus &status);
};

} // namespace tarvik
