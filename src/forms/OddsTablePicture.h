#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace tarvik {

class HandChart;
class HandKind;

// The reference picture of every hand group, drawn from the chart the drill
// scores against, so that it can never disagree with the scoring. 14 x 14 cells between one-pixel
// black grid lines: rank headings in row 0 and column 0, then one cell per
// kind of hand (the pair on the diagonal, suited right of it, offsuit left).
namespace OddsTable {
inline constexpr int CellWidth = 25;  // grid line to grid line
inline constexpr int CellHeight = 21;
inline constexpr int Cells = 14;
inline constexpr int Width = Cells * CellWidth + 1;   // 351
inline constexpr int Height = Cells * CellHeight + 1; // 295
} // namespace OddsTable

// The fill of a cell of group 0 to 8: yellow for no group, then one colour for
// each class of groups.
QColor GroupFillColor(int group);

// The rank headings' face and the group digits' face at 1x, both the
// windows' sans-serif (see SansFamily).
QFont OddsTableHeadingFont();
QFont OddsTableDigitFont();

// The picture for a device pixel ratio: Width x Height in device-independent
// pixels, drawn with the screen's own pixels (lines, cells and lettering all
// at the ratio's density), so that it is never an enlarged 1x picture.
QImage DrawOddsTablePicture(const HandChart &chart, qreal devicePixelRatio);
// The built-in hand groups' picture.
QImage DrawOddsTablePicture(qreal devicePixelRatio = 1);

// A cell of the picture: row and column 0 to 13, the headings at 0.
struct OddsTableCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const OddsTableCell &, const OddsTableCell &) = default;
};
// The cell under a point in device-independent pixels of the picture drawn
// for a device pixel ratio, found by the screen pixels it was drawn with; a
// grid line belongs to the cell right of it or below it. Nothing off the
// picture.
std::optional<OddsTableCell> OddsTableCellAt(QPointF point, qreal devicePixelRatio);
// That cell's place in device-independent pixels, its left and top grid
// lines included (and the closing ones for the last row and column).
QRectF OddsTableCellRect(OddsTableCell cell, qreal devicePixelRatio);
// The hand kind a cell stands for; nothing for the headings.
std::optional<HandKind> OddsTableKindOf(OddsTableCell cell);

} // namespace tarvik
