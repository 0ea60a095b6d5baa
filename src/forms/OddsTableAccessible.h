#pragma once

#include "platform/GridTableAccessible.h"

namespace tarvik {

class PictureView;

// The Odds Table's picture as a screen reader reads it: a table of the 13 x
// 13 hand kinds, rows and columns headed by their ranks, each cell named by
// its kind, its group and its equity against one random hand ("AKs, group
// 1, 67.04 % against one hand") and described by its equity against more.
class OddsTableAccessible : public GridTableAccessible {
public:
    explicit OddsTableAccessible(PictureView *picture);

    // Makes Qt's accessibility use this class for the Odds Table's picture;
    // once is enough.
    static void Install();

    QString CellName(int row, int column) const override;
    QString CellDescription(int row, int column) const override;
    QRect CellRect(int row, int column) const override;
    QString RowHeading(int row) const override;
    QString ColumnHeading(int column) const override;
    QRect RowHeadingRect(int row) const override;
    QRect ColumnHeadingRect(int column) const override;

private:
    // Rows and columns 0 to 13 of the picture, the headings at 0.
    QRect PictureCellRect(int row, int column) const;
};

} // namespace tarvik
