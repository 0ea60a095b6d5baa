#pragma once

#include "platform/GridTableAccessible.h"

namespace tarvik {

class HandAccuracyGrid;

// The statistics window's hands grid as a screen reader reads it: a table of
// the 13 x 13 hand kinds, rows and columns headed by their ranks, each cell
// named by what the player did with its kind ("AKs: 12 answers, 75 % right,
// due in 3 days") and described by its tooltip's details.
class HandAccuracyGridAccessible : public GridTableAccessible {
public:
    explicit HandAccuracyGridAccessible(HandAccuracyGrid *grid);

    // Makes Qt's accessibility use this class for every HandAccuracyGrid;
    // once is enough.
    static void Install();

    QString CellName(int row, int column) const override;
    QString CellDescription(int row, int column) const override;
    QRect CellRect(int row, int column) const override;
    QString RowHeading(int row) const override;
    QString ColumnHeading(int column) const override;

private:
    const HandAccuracyGrid &Grid() const;
};

} // namespace tarvik
