#pragma once

#include <QAccessibleWidget>

#include <array>

namespace tarvik {

class ChartGridEditor;

// What a screen reader learns of the chart grid: a list of the 169 cells,
// row by row as the grid shows them, each named for its content ("AKs:
// Raise 100 %"), the current cell focused and the selected ones selected.
class ChartGridAccessible : public QAccessibleWidget {
public:
    explicit ChartGridAccessible(ChartGridEditor *grid);
    ~ChartGridAccessible() override;

    // Makes Qt's accessibility use this class for every chart grid; once is
    // enough, later calls do nothing.
    static void Install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    ChartGridEditor *Grid() const;

    // One interface per cell, made when first asked for and registered with
    // Qt's accessibility, which hands out their ids; freed with this one.
    mutable std::array<QAccessible::Id, 169> m_cellIds{};
};

} // namespace tarvik
