#pragma once

#include <QAccessibleWidget>

#include <map>

namespace tarvik {

// What a screen reader learns of a widget that paints a grid of cells: a
// table of rows by columns whose every cell is an object of its own, with
// its name, its description and its place, and whose rows and columns have
// headings. Subclasses say what the cells and headings are.
//
// The children, in order: the column headings, then row by row the row's
// heading and its cells.
class GridTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    GridTableAccessible(QWidget *widget, int rows, int columns);
    ~GridTableAccessible() override;

    virtual QString CellName(int row, int column) const = 0;
    virtual QString CellDescription(int row, int column) const;
    // In the widget's coordinates.
    virtual QRect CellRect(int row, int column) const = 0;
    virtual QString RowHeading(int row) const = 0;
    virtual QString ColumnHeading(int column) const = 0;
    // Where a heading is drawn; an empty rectangle where the widget draws
    // none (its headings are only read).
    virtual QRect RowHeadingRect(int row) const;
    virtual QRect ColumnHeadingRect(int column) const;

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int columnCount() const override { return m_columns; }
    int rowCount() const override { return m_rows; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    // Nothing in the grid is ever selected.
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // The child index of a cell, of a row's heading (column -1) and of a
    // column's heading (row -1).
    int ChildIndex(int row, int column) const;

private:
    // One interface per child, made when first asked for and registered
    // with Qt's accessibility, which hands out their ids; freed with this one.
    mutable std::map<int, QAccessible::Id> m_childIds;
    int m_rows;
    int m_columns;
};

} // namespace tarvik
