#pragma once

#include "trainer/Types.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

namespace tarvik {

// Where a cell's text sits inside the cell.
enum CellAlignment {
    caTopLeft, caTopCenter, caTopRight,
    caLeft, caCenter, caRight,
    caBottomLeft, caBottomCenter, caBottomRight,
};

// The font a cell is drawn with, colour included (QFont carries none).
struct CellFont {
    QFont Font;
    QColor Color;
};

enum GridDrawStateFlag {
    gdSelected = 0x1,
    gdFocused = 0x2,
    gdFixed = 0x4,
};
Q_DECLARE_FLAGS(GridDrawState, GridDrawStateFlag)

enum GridOption {
    goFixedVertLine = 0x01,
    goFixedHorzLine = 0x02,
    goVertLine = 0x04,
    goHorzLine = 0x08,
    goRangeSelect = 0x10,
};
Q_DECLARE_FLAGS(GridOptions, GridOption)

// Fired for every visible cell between the cell's first fill and its text.
// Alignment and MultiLine start at the grid's defaults; ABrush and AFont are
// what the cell is then filled and written with. Called synchronously from
// painting, so every change made to the reference parameters counts.
using ColorEvent = std::function<void(QObject *Sender, int ARow, int ACol, GridDrawState AState,
                                       CellAlignment &Alignment, bool &MultiLine,
                                       QBrush &ABrush, CellFont &AFont)>;

// A read-only table of strings with fixed title rows and columns, drawn by
// hand: a sunken border, raised title cells, columns of equal width and rows
// of equal height with 1 px grid lines between them. There is no scrolling
// and no editing. The user may move the current cell and select a range with
// the mouse or the arrow keys; that only changes the look.
//
// Each cell is followed by one line's width on both axes whether or not a
// line is drawn there; a slot without a line shows the grid's Color.
//
// To a screen reader it is a list of its data rows that hold any text, each
// read as one line (StringGridAccessible, AccessibleRowText).
class StringGrid : public QWidget {
    Q_OBJECT

public:
    explicit StringGrid(QWidget *parent);

    int ColCount() const { return m_colCount; }
    void SetColCount(int count);
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);

    int DefaultColWidth() const { return m_colWidth; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return m_rowHeight; }
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return m_lineWidth; }
    void SetGridLineWidth(int width);

    GridOptions Options() const { return m_options; }
    void SetOptions(GridOptions options);

    // An empty string for a cell outside the grid.
    QString Cells(int col, int row) const;
    // Ignored for a cell outside the grid; a cell that keeps its text is not
    // drawn again.
    void SetCells(int col, int row, const QString &text);
    // Moves the texts of the rows from firstRow on down by one row, the last
    // row's falling off, and leaves firstRow empty. What is already drawn is
    // moved on the screen instead of drawn again, so this is only right when
    // a cell's look does not depend on its row: OnGetCellColor must treat
    // the rows from firstRow on alike. Ignored for a row outside the grid.
    void ShiftRowsDown(int firstRow);
    // The texts of row 0.
    QStringList ColTitles() const;
    void SetColTitles(const QStringList &titles);

    // Title cells and data cells (and the empty area beside them).
    ColorValue FixedColor() const { return m_fixedColor; }
    void SetFixedColor(ColorValue color);
    ColorValue Color() const { return m_color; }
    void SetColor(ColorValue color);
    // The text colour that goes with the widget's font.
    ColorValue FontColor() const { return m_fontColor; }
    void SetFontColor(ColorValue color);

    CellAlignment DefaultCellsAlignment() const { return m_alignment; }
    void SetDefaultCellsAlignment(CellAlignment alignment);
    bool DefaultMultiLineCells() const { return m_multiLine; }
    void SetDefaultMultiLineCells(bool multiLine);

    // The current (focused) cell and the selected range, in cells.
    int Col() const { return m_col; }
    int Row() const { return m_row; }
    QRect Selection() const;

    // The cell's rectangle in widget coordinates, lines excluded.
    QRect CellRect(int col, int row) const;
    // The cell under a point, or (-1, -1).
    QPoint CellAt(const QPoint &pos) const;

    static constexpr int BorderWidth = 2;

    ColorEvent OnGetCellColor;

    // What a screen reader reads for a data row: the row's non-empty cells
    // joined by ", ", or what OnGetAccessibleRowText makes of the row's
    // cells. Empty for a row without text and for a row outside the grid.
    QString AccessibleRowText(int row) const;
    std::function<QString(int row, const QStringList &cells)> OnGetAccessibleRowText;

    QSize sizeHint() const override;

signals:
    // The current cell or the selected range moved.
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Resize();
    void ResetSelection();
    void MoveTo(int col, int row, bool extend);
    void DrawCell(QPainter &painter, int col, int row);
    void DrawLines(QPainter &painter, const QRect &area);
    void UpdateCellsOf(const QRect &cells);
    void DrawBorder(QPainter &painter);

    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_colWidth = 64;
    int m_rowHeight = 24;
    int m_lineWidth = 1;
    GridOptions m_options = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                              goRangeSelect};
    ColorValue m_fixedColor = clBtnFace;
    ColorValue m_color = clWhite;
    ColorValue m_fontColor = clWindowText;
    CellAlignment m_alignment = caLeft;
    bool m_multiLine = false;
    QVector<QStringList> m_cells; // by row, then column

    int m_col = 1;
    int m_row = 1;
    QPoint m_anchor{1, 1}; // the far corner of the selection from the current cell
    bool m_selecting = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(GridDrawState)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridOptions)

} // namespace tarvik
