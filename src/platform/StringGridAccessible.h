#pragma once

#include <QAccessibleWidget>

#include <map>
#include <vector>

namespace tarvik {

class StringGrid;

// What a screen reader learns of a StringGrid: a list whose items are the
// data rows that hold any text, top to bottom as the grid shows them,
// each named by StringGrid::AccessibleRowText. Without a description of its
// own, the grid's description is those lines, one per row.
class StringGridAccessible : public QAccessibleWidget {
public:
    explicit StringGridAccessible(StringGrid *grid);
    ~StringGridAccessible() override;

    // Makes Qt's accessibility use this class for every StringGrid; once is
    // enough, later calls do nothing.
    static void Install();

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    StringGrid *Grid() const;
    // The grid rows that are items now, in order.
    std::vector<int> ListedRows() const;

    // One interface per grid row, made when first asked for and registered
    // with Qt's accessibility, which hands out their ids; freed with this one.
    mutable std::map<int, QAccessible::Id> m_rowIds;
};

} // namespace tarvik
