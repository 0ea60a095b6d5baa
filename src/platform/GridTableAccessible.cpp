/*
 * Presents a painted grid to Qt's accessibility as a table of child objects. child() makes a
 * GridPartAccessible when an index is first asked for and keeps its id. The part stores just the
 * widget, a row and a column; for its name, description or rectangle it goes back through Table()
 * to the subclass's virtual methods, so it holds no text that could grow stale. ChildIndex() and
 * child() convert between place and index in opposite directions and must change together, along
 * with childCount().
 */
#include "platform/GridTableAccessible.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tarvik {

namespace {

// A cell, or a row's heading (column -1), or a column's heading (row -1).
class GridPartAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridPartAccessible(QWidget *widget, int row, int column) : m_widget(widget), m_row(row), m_column(column) {}

    bool isValid() const override { return Table() != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return Table(); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const GridTableAccessible *table = Table();
        if (!table)
            return {};
        if (t == QAccessible::Name) {
            if (m_row < 0)
                return table->ColumnHeading(m_column);
            if (m_column < 0)
                return table->RowHeading(m_row);
            return table->CellName(m_row, m_column);
        }
        if (t == QAccessible::Description && m_row >= 0 && m_column >= 0)
            return table->CellDescription(m_row, m_column);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        const GridTableAccessible *table = Table();
        if (!table)
            return {};
        const QRect local = m_row < 0      ? table->ColumnHeadingRect(m_column)
                            : m_column < 0 ? table->RowHeadingRect(m_row)
                                           : table->CellRect(m_row, m_column);
        // An undrawn part stays an empty rectangle instead of gaining a screen position; state()
        // then reports it as invisible.
        if (local.isEmpty())
            return {};
        return QRect(m_widget->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        if (m_row < 0)
            return QAccessible::ColumnHeader;
        if (m_column < 0)
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        if (!m_widget || !m_widget->isVisible() || rect().isEmpty())
            state.invisible = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // A heading answers null here, so its -1 row or column does not pass for a cell's place.
        if (type == QAccessible::TableCellInterface && m_row >= 0 && m_column >= 0)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        return HeadingAt(Table() ? Table()->ChildIndex(-1, m_column) : -1);
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        return HeadingAt(Table() ? Table()->ChildIndex(m_row, -1) : -1);
    }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return Table(); }

private:
    // Looked up at each call instead of stored, so no pointer to the table can dangle. Null once
    // the widget is gone, since QPointer clears itself, or when the widget's interface is of
    // another class.
    GridTableAccessible *Table() const
    {
        return m_widget ? dynamic_cast<GridTableAccessible *>(QAccessible::queryAccessibleInterface(m_widget.data()))
                        : nullptr;
    }
    QList<QAccessibleInterface *> HeadingAt(int index) const
    {
        QAccessibleInterface *heading = Table() && index >= 0 ? Table()->child(index) : nullptr;
        return heading ? QList<QAccessibleInterface *>{heading} : QList<QAccessibleInterface *>{};
    }

    QPointer<QWidget> m_widget;
    int m_row;
    int m_column;
};

} // namespace

GridTableAccessible::GridTableAccessible(QWidget *widget, int rows, int columns)
    : QAccessibleWidget(widget, QAccessible::Table)
    , m_rows(rows)
    , m_columns(columns)
{
}

GridTableAccessible::~GridTableAccessible()
{
    // Once registered, a part belongs to Qt's cache: removing it by id frees the object together
    // with its registration.
    for (const auto &[index, id] : m_childIds)
        QAccessible::deleteAccessibleInterface(id);
}

QString GridTableAccessible::CellDescription(int, int) const
{
    return {};
}

QRect GridTableAccessible::RowHeadingRect(int) const
{
    return {};
}

QRect GridTableAccessible::ColumnHeadingRect(int) const
{
    return {};
}

void *GridTableAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// With 2 rows and 3 columns, the column headings are 0 to 2, row 0 has its heading at 3 and cells
// at 4 to 6, and row 1 starts at 7. Cell (1, 2) is 3 + 1 * 4 + 2 + 1 = 10, the last of 11
// children. The corner (-1, -1) has no object and gives -1, like a place out of range.
int GridTableAccessible::ChildIndex(int row, int column) const
{
    if (row < -1 || row >= m_rows || column < -1 || column >= m_columns || (row < 0 && column < 0))
        return -1;
    if (row < 0)
        return column;
    return m_columns + row * (m_columns + 1) + column + 1;
}

int GridTableAccessible::childCount() const
{
    return m_columns + m_rows * (m_columns + 1);
}

QAccessibleInterface *GridTableAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // An index keeps its object for the table's lifetime; indexOfChild() relies on this when it
    // compares pointers.
    auto found = m_childIds.find(index);
    if (found == m_childIds.end()) {
        int row = -1;
        int column = index;
        // Undoes ChildIndex(). With 3 columns, index 10 gives row 7 / 4 = 1 and column 7 % 4 - 1 =
        // 2; index 7 gives row 1 and column -1, the row's heading.
        if (index >= m_columns) {
            row = (index - m_columns) / (m_columns + 1);
            column = (index - m_columns) % (m_columns + 1) - 1;
        }
        const QAccessible::Id id =
            QAccessible::registerAccessibleInterface(new GridPartAccessible(widget(), row, column));
        found = m_childIds.emplace(index, id).first;
    }
    return QAccessible::accessibleInterface(found->second);
}

int GridTableAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Searching the parts made so far is enough, as a part is created nowhere but in child().
    for (const auto &[index, id] : m_childIds)
        if (QAccessible::accessibleInterface(id) == child)
            return index;
    return -1;
}

QAccessibleInterface *GridTableAccessible::childAt(int x, int y) const
{
    // The point comes in screen coordinates, the rectangles are in the widget's. The first hit
    // wins, with column headings tried last; an empty heading rectangle contains no point and is
    // passed over.
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    for (int row = 0; row < m_rows; ++row) {
        if (RowHeadingRect(row).contains(local))
            return child(ChildIndex(row, -1));
        for (int column = 0; column < m_columns; ++column)
            if (CellRect(row, column).contains(local))
                return child(ChildIndex(row, column));
    }
    for (int column = 0; column < m_columns; ++column)
        if (ColumnHeadingRect(column).contains(local))
            return child(ChildIndex(-1, column));
    return nullptr;
}

QAccessibleInterface *GridTableAccessible::cellAt(int row, int column) const
{
    // ChildIndex() accepts -1 as a heading, so negative places must be refused before it is asked.
    if (row < 0 || column < 0)
        return nullptr;
    const int index = ChildIndex(row, column);
    return index < 0 ? nullptr : child(index);
}

QString GridTableAccessible::columnDescription(int column) const
{
    return column >= 0 && column < m_columns ? ColumnHeading(column) : QString();
}

QString GridTableAccessible::rowDescription(int row) const
{
    return row >= 0 && row < m_rows ? RowHeading(row) : QString();
}

} // namespace tarvik
