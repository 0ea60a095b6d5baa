/*
 * Draws a grid of text cells with title rows and columns at its top and left, and lets mouse and
 * keys select among the rest. Texts lie in m_cells, row first, and the count setters keep its size
 * in step. Mouse and keys end in MoveTo, which clamps to the data cells and reports changes; the
 * current cell and the anchor span the selection. Painting, partial updates and scrolling take
 * their geometry from CellRect.
 */
#include "platform/StringGrid.h"

#include "platform/Colors.h"
#include "platform/Edges.h"
#include "platform/StringGridAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tarvik {

namespace {

const QColor FixedLineColor(0, 0, 0);
const QColor DataLineColor(192, 192, 192);

Qt::Alignment ToQtAlignment(CellAlignment alignment)
{
    static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Relies on the alignments being numbered row by row, three to a row: 5 gives 5 % 3 = 2,
    // right, and 5 / 3 = 1, vertically centred.
    return horizontal[alignment % 3] | vertical[alignment / 3];
}

bool IsTopAlignment(CellAlignment alignment)
{
    return alignment == caTopLeft || alignment == caTopCenter || alignment == caTopRight;
}

} // namespace

StringGrid::StringGrid(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so paintEvent has to fill what it is
    // asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Resize();
    ResetSelection();
    StringGridAccessible::Install();
}

// Fits the texts to the counts. Texts beyond a smaller count are lost, and growing again brings
// empty cells.
void StringGrid::Resize()
{
    m_cells.resize(m_rowCount);
    for (QStringList &row : m_cells)
        row.resize(m_colCount);
    updateGeometry();
    update();
}

// Selects the first data cell alone. This does not emit selectionChanged, so changes of counts
// that end here are silent.
void StringGrid::ResetSelection()
{
    m_col = std::min(m_fixedCols, m_colCount - 1);
    m_row = std::min(m_fixedRows, m_rowCount - 1);
    m_anchor = QPoint(m_col, m_row);
    update();
}

void StringGrid::SetColCount(int count)
{
    // Leaves at least one data column: with 2 fixed columns, a count of 1 becomes 3.
    m_colCount = std::max(count, m_fixedCols + 1);
    Resize();
    // The anchor is tested too, since a range can reach past the new edge while the current cell
    // is still inside it.
    if (m_col >= m_colCount || m_anchor.x() >= m_colCount)
        ResetSelection();
}

void StringGrid::SetRowCount(int count)
{
    m_rowCount = std::max(count, m_fixedRows + 1);
    Resize();
    if (m_row >= m_rowCount || m_anchor.y() >= m_rowCount)
        ResetSelection();
}

void StringGrid::SetFixedCols(int count)
{
    // The upper limit keeps one data column: of 5 columns at most 4 can be fixed.
    m_fixedCols = std::clamp(count, 0, m_colCount - 1);
    ResetSelection();
}

void StringGrid::SetFixedRows(int count)
{
    m_fixedRows = std::clamp(count, 0, m_rowCount - 1);
    ResetSelection();
}

void StringGrid::SetDefaultColWidth(int width)
{
    m_colWidth = std::max(width, 0);
    updateGeometry();
    update();
}

void StringGrid::SetDefaultRowHeight(int height)
{
    m_rowHeight = std::max(height, 0);
    updateGeometry();
    update();
}

void StringGrid::SetGridLineWidth(int width)
{
    m_lineWidth = std::max(width, 0);
    updateGeometry();
    update();
}

void StringGrid::SetOptions(GridOptions options)
{
    m_options = options;
    // Without range selection the anchor must coincide with the current cell, so an existing range
    // collapses onto it.
    if (!m_options.testFlag(goRangeSelect))
        m_anchor = QPoint(m_col, m_row);
    update();
}

QString StringGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        return {};
    return m_cells[row][col];
}

QString StringGrid::AccessibleRowText(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return {};
    const QStringList &cells = m_cells[row];
    // A row without text returns before the handler is asked, so the handler sees only rows with
    // something in them.
    if (std::all_of(cells.begin(), cells.end(), [](const QString &cell) { return cell.isEmpty(); }))
        return {};
    if (OnGetAccessibleRowText)
        return OnGetAccessibleRowText(row, cells);
    QStringList filled;
    for (const QString &cell : cells) {
        if (!cell.isEmpty())
            filled.append(cell);
    }
    return filled.join(QStringLiteral(", "));
}

void StringGrid::SetCells(int col, int row, const QString &text)
{
    // The range tests must stay ahead of the lookup in m_cells. An unchanged text ends here and
    // costs no repaint.
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount || m_cells[row][col] == text)
        return;
    m_cells[row][col] = text;
    update(CellRect(col, row));
}

// Opens an empty row at firstRow by moving the texts from there on down one row; the last row's
// texts drop out. What is already drawn is scrolled along rather than painted again.
void StringGrid::ShiftRowsDown(int firstRow)
{
    if (firstRow < 0 || firstRow >= m_rowCount)
        return;
    // From the bottom up, so that each row is read before it is overwritten. With 4 rows and
    // firstRow 1, row 3 takes row 2, row 2 takes row 1, and row 1 is then cleared.
    for (int row = m_rowCount - 1; row > firstRow; --row)
        m_cells[row] = m_cells[row - 1];
    for (QString &text : m_cells[firstRow])
        text.clear();

    // The rows from firstRow on, each with the line below it, inside the border.
    const int pitch = m_rowHeight + m_lineWidth;
    const QRect client = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    const QRect rows = QRect(client.left(), CellRect(0, firstRow).top(), client.width(),
                             (m_rowCount - firstRow) * pitch) &
                       client;
    // The texts have moved by now; only the scrolling is skipped when no pixel of these rows would
    // move.
    if (rows.isEmpty() || pitch <= 0)
        return;
    // Moves the drawn rows and asks only for the row it uncovers.
    scroll(0, pitch, rows);
    // The selection stays where it is while the texts move: its cells, and
    // the cells its look was carried onto, are drawn anew.
    const QRect selection = Selection();
    // With rows 2 to 3 selected, the scroll has carried the highlight to rows 3 to 4: the first
    // call restores it on 2 to 3, the second clears it from row 4.
    UpdateCellsOf(selection);
    UpdateCellsOf(selection.translated(0, 1));
}

void StringGrid::UpdateCellsOf(const QRect &cells)
{
    for (int row = cells.top(); row <= cells.bottom(); ++row)
        for (int col = cells.left(); col <= cells.right(); ++col)
            update(CellRect(col, row));
}

QStringList StringGrid::ColTitles() const
{
    // Titles are the texts of row 0, whether or not that row is fixed.
    return m_cells[0];
}

void StringGrid::SetColTitles(const QStringList &titles)
{
    // Columns without a title are emptied and surplus titles ignored: two titles for three columns
    // clear the third.
    for (int col = 0; col < m_colCount; ++col)
        SetCells(col, 0, col < titles.size() ? titles[col] : QString());
}

void StringGrid::SetFixedColor(ColorValue color)
{
    m_fixedColor = color;
    update();
}

void StringGrid::SetColor(ColorValue color)
{
    m_color = color;
    update();
}

void StringGrid::SetFontColor(ColorValue color)
{
    m_fontColor = color;
    update();
}

void StringGrid::SetDefaultCellsAlignment(CellAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void StringGrid::SetDefaultMultiLineCells(bool multiLine)
{
    m_multiLine = multiLine;
    update();
}

QRect StringGrid::Selection() const
{
    // Current cell and anchor may lie in either order, hence the minimum and maximum. Both corners
    // are inclusive, so a single cell gives a rectangle of size 1 by 1.
    return QRect(QPoint(std::min(m_col, m_anchor.x()), std::min(m_row, m_anchor.y())),
                 QPoint(std::max(m_col, m_anchor.x()), std::max(m_row, m_anchor.y())));
}

QRect StringGrid::CellRect(int col, int row) const
{
    // Each cell is followed by a line slot, whether or not its line is drawn: at width 64 and line
    // width 1, column 3 starts 3 * 65 = 195 pixels inside the border.
    return QRect(BorderWidth + col * (m_colWidth + m_lineWidth),
                 BorderWidth + row * (m_rowHeight + m_lineWidth), m_colWidth, m_rowHeight);
}

QPoint StringGrid::CellAt(const QPoint &pos) const
{
    const int x = pos.x() - BorderWidth;
    const int y = pos.y() - BorderWidth;
    const int pitchX = m_colWidth + m_lineWidth;
    const int pitchY = m_rowHeight + m_lineWidth;
    // Must come before the divisions: integer division rounds towards zero, so a point just inside
    // the left border would count as column 0, and a zero pitch cannot be divided by.
    if (x < 0 || y < 0 || pitchX == 0 || pitchY == 0)
        return {-1, -1};
    // A point on the line after a cell counts as that cell.
    const int col = x / pitchX;
    const int row = y / pitchY;
    if (col >= m_colCount || row >= m_rowCount)
        return {-1, -1};
    return {col, row};
}

QSize StringGrid::sizeHint() const
{
    return QSize(2 * BorderWidth + m_colCount * (m_colWidth + m_lineWidth),
                 2 * BorderWidth + m_rowCount * (m_rowHeight + m_lineWidth));
}

void StringGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect client = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    // Only what was asked for: a changed cell costs one cell, not thirty.
    const QRegion &asked = event->region();
    const QRect area = client & asked.boundingRect();
    // Also colours what no cell covers: the space past the last row and column, and line slots
    // whose lines are switched off.
    painter.fillRect(area, ToQColor(m_color));

    painter.save();
    painter.setClipRect(client);
    // Title areas first, then the data cells, each row by row.
    const auto drawArea = [&](int col0, int col1, int row0, int row1) {
        for (int row = row0; row < row1; ++row)
            for (int col = col0; col < col1; ++col)
                if (const QRect cell = CellRect(col, row); cell.intersects(client) && asked.intersects(cell))
                    DrawCell(painter, col, row);
    };
    drawArea(0, m_fixedCols, 0, m_fixedRows);
    drawArea(m_fixedCols, m_colCount, 0, m_fixedRows);
    drawArea(0, m_fixedCols, m_fixedRows, m_rowCount);
    drawArea(m_fixedCols, m_colCount, m_fixedRows, m_rowCount);
    // After the cells, and by the bounding rectangle alone; Qt still clips the drawing to the
    // region asked for.
    DrawLines(painter, area);
    painter.restore();

    // The border lies outside the clip set above, so it can be drawn only after the restore, and
    // only when the request reaches beyond the client area.
    if (!client.contains(asked.boundingRect()))
        DrawBorder(painter);
}

void StringGrid::DrawCell(QPainter &painter, int col, int row)
{
    const QRect cell = CellRect(col, row);
    const bool fixed = row < m_fixedRows || col < m_fixedCols;

    GridDrawState state;
    // Title cells carry gdFixed alone, even when the handler is asked about them.
    if (fixed) {
        state |= gdFixed;
    } else {
        if (Selection().contains(col, row))
            state |= gdSelected;
        if (col == m_col && row == m_row && hasFocus())
            state |= gdFocused;
    }

    CellFont cellFont{font(), ToQColor(m_fontColor)};
    QBrush brush(ToQColor(fixed ? m_fixedColor : m_color));
    // The focused cell keeps its ordinary fill and gets a dotted frame below. Once the grid loses
    // focus, the current cell is highlighted like the rest of the selection.
    if (state.testFlag(gdSelected) && !state.testFlag(gdFocused)) {
        brush = palette().brush(QPalette::Active, QPalette::Highlight);
        cellFont.Color = palette().color(QPalette::Active, QPalette::HighlightedText);
    }
    const QBrush firstFill = brush;

    // Copies, so that what the handler changes holds for this one cell. Note that it takes the row
    // before the column.
    CellAlignment alignment = m_alignment;
    bool multiLine = m_multiLine;
    if (OnGetCellColor)
        OnGetCellColor(this, row, col, state, alignment, multiLine, brush, cellFont);

    // The first fill shows only through a handler's brush that lets it.
    if (!brush.isOpaque())
        painter.fillRect(cell, firstFill);
    painter.fillRect(cell, brush);
    const QString &text = m_cells[row][col];
    // Most cells are empty; laying out no text is the most costly way to draw nothing.
    if (!text.isEmpty()) {
        const QRect textRect = cell.adjusted(2, 2, -2, -2);
        // Text wraps only when aligned to the top; with other alignments it stays on a single line
        // whatever multiLine says.
        const bool wrap = multiLine && IsTopAlignment(alignment);
        painter.save();
        // Intersecting keeps the client clip in force; replacing it would let the text of a partly
        // visible cell run over the border.
        painter.setClipRect(cell, Qt::IntersectClip);
        painter.setFont(cellFont.Font);
        painter.setPen(cellFont.Color);
        painter.drawText(textRect,
                         int(ToQtAlignment(alignment)) | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine), text);
        painter.restore();
    }

    const GridOptions bothFixedLines = goFixedVertLine | goFixedHorzLine;
    // The raised edge needs both flags; one of them alone gives just its plain line.
    if (fixed && (m_options & bothFixedLines) == bothFixedLines) {
        DrawRaisedEdge(painter, cell);
    }
    if (state.testFlag(gdFocused)) {
        painter.setPen(QPen(cellFont.Color, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than its rectangle each way, so this keeps the
        // frame inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void StringGrid::DrawLines(QPainter &painter, const QRect &area)
{
    if (m_lineWidth <= 0)
        return;
    for (int row = 0; row < m_rowCount; ++row) {
        for (int col = 0; col < m_colCount; ++col) {
            const bool fixed = row < m_fixedRows || col < m_fixedCols;
            const QColor lineColor = fixed ? FixedLineColor : DataLineColor;
            const QRect cell = CellRect(col, row);
            // The cell is widened by its line slots, so a request that touches only a line still
            // draws it.
            if (!cell.adjusted(0, 0, m_lineWidth, m_lineWidth).intersects(area))
                continue;
            // Each cell owns the line slot to its right and the one below it,
            // the corner included in the one below.
            if (m_options.testFlag(fixed ? goFixedVertLine : goVertLine))
                painter.fillRect(QRect(cell.right() + 1, cell.top(), m_lineWidth, cell.height()),
                                 lineColor);
            if (m_options.testFlag(fixed ? goFixedHorzLine : goHorzLine))
                painter.fillRect(QRect(cell.left(), cell.bottom() + 1,
                                       cell.width() + m_lineWidth, m_lineWidth),
                                 lineColor);
        }
    }
}

void StringGrid::DrawBorder(QPainter &painter)
{
    DrawSunkenEdge(painter, rect());
}

// Moves the current cell, or with extend and range selection only the anchor. The anchor is thus
// the end that moves, while the current cell stays where the range began.
void StringGrid::MoveTo(int col, int row, bool extend)
{
    col = std::clamp(col, m_fixedCols, m_colCount - 1);
    row = std::clamp(row, m_fixedRows, m_rowCount - 1);
    const QPoint oldCurrent(m_col, m_row);
    const QPoint oldAnchor = m_anchor;
    if (extend && m_options.testFlag(goRangeSelect)) {
        m_anchor = QPoint(col, row);
    } else {
        m_col = col;
        m_row = row;
        m_anchor = QPoint(col, row);
    }
    // A drag within one cell changes nothing and so neither repaints nor signals.
    if (oldCurrent != QPoint(m_col, m_row) || oldAnchor != m_anchor) {
        update();
        emit selectionChanged();
    }
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QPoint cell = CellAt(event->position().toPoint());
    // Also catches the -1 that CellAt gives outside the cells, as the fixed counts are never
    // negative.
    if (cell.x() < m_fixedCols || cell.y() < m_fixedRows)
        return; // titles and the empty area do nothing
    MoveTo(cell.x(), cell.y(), event->modifiers().testFlag(Qt::ShiftModifier));
    m_selecting = m_options.testFlag(goRangeSelect);
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting)
        return QWidget::mouseMoveEvent(event);
    // Past the last cell the selection stops at the edge.
    const QPoint pos = event->position().toPoint();
    // CellAt does not serve here: past the last cell it gives -1, which MoveTo would clamp to the
    // first cell. A plain quotient that is too large is clamped to the last one instead.
    const int pitchX = std::max(m_colWidth + m_lineWidth, 1);
    const int pitchY = std::max(m_rowHeight + m_lineWidth, 1);
    const int col = (pos.x() - BorderWidth) / pitchX;
    const int row = (pos.y() - BorderWidth) / pitchY;
    MoveTo(pos.x() < BorderWidth ? 0 : col, pos.y() < BorderWidth ? 0 : row, true);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_selecting = false;
    QWidget::mouseReleaseEvent(event);
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    // Shift goes on from the moving end: from column 2, Shift+Right twice puts the anchor at 3,
    // then 4, and selects columns 2 to 4.
    const QPoint from = extend ? m_anchor : QPoint(m_col, m_row);
    switch (event->key()) {
    case Qt::Key_Left: MoveTo(from.x() - 1, from.y(), extend); break;
    case Qt::Key_Right: MoveTo(from.x() + 1, from.y(), extend); break;
    case Qt::Key_Up: MoveTo(from.x(), from.y() - 1, extend); break;
    case Qt::Key_Down: MoveTo(from.x(), from.y() + 1, extend); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

} // namespace tarvik
