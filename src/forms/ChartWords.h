#pragma once

#include "session/ChartStore.h"
#include "trainer/ChartText.h"
#include "trainer/RangeNotation.h"

#include <QCoreApplication>
#include <QString>

namespace tarvik {

// The charts window's sentences for what the core and the store report.
class ChartWords {
    Q_DECLARE_TR_FUNCTIONS(ChartWords)

public:
    // "Column 5: 'K2-K5' runs upwards: …"
    static QString RangeProblem(const tarvik::RangeProblem &problem);
    // What a chart could not hold: "the label 'Raise' is used twice".
    static QString ChartProblem(const tarvik::ChartProblem &problem);
    // What the store's operation came to, naming the file.
    static QString StoreResult(const ChartStoreResult &result);
    // "Solver", "Equilab", "Flopzilla, GTO+", "Plain".
    static QString DialectName(RangeDialect dialect);
};

} // namespace tarvik
