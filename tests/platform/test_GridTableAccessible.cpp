/*
 * Tests GridTableAccessible through a small grid whose cells and headings have predictable names
 * and places. The fixture installs a factory, so asking Qt for the grid's accessible interface
 * yields a SmallGridAccessible, and the tests then go through Qt's table, cell and child
 * interfaces as a screen reader would. They check that the ways to reach a cell (by row and
 * column, by child index, by screen position) agree on one object, and that the cell objects go
 * away with the widget.
 */
#include "platform/GridTableAccessible.h"

#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarvik {
namespace {

// A painted grid of 2 rows by 3 columns of 10 x 10 cells, its column
// headings drawn in a strip above them, its row headings nowhere.
class SmallGrid : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// Supplies the names and places that the base class asks for. Column headings have a rectangle and
// row headings only a text, so a test can tell a drawn heading from one that is drawn nowhere.
class SmallGridAccessible : public GridTableAccessible {
public:
    explicit SmallGridAccessible(SmallGrid *grid) : GridTableAccessible(grid, 2, 3) {}

    QString CellName(int row, int column) const override { return QStringLiteral("cell %1%2").arg(row).arg(column); }
    QString CellDescription(int row, int column) const override
    {
        return row == 1 && column == 2 ? QStringLiteral("the last") : QString();
    }
    // The extra 10 leaves room for the strip of column headings. Cell (1, 2) is at x = 20, y = 20
    // in the grid's own coordinates.
    QRect CellRect(int row, int column) const override { return QRect(10 * column, 10 + 10 * row, 10, 10); }
    QString RowHeading(int row) const override { return QStringLiteral("row %1").arg(row); }
    QString ColumnHeading(int column) const override { return QStringLiteral("column %1").arg(column); }
    QRect ColumnHeadingRect(int column) const override { return QRect(10 * column, 0, 10, 10); }
};

// Qt calls a factory with the object's class name and then with those of its base classes until
// one answers. Comparing the key makes this one answer for SmallGrid's own name alone; null for
// other objects lets Qt go on looking.
QAccessibleInterface *CreateSmallGrid(const QString &key, QObject *object)
{
    auto *grid = qobject_cast<SmallGrid *>(object);
    return grid && key == QLatin1String(SmallGrid::staticMetaObject.className()) ? new SmallGridAccessible(grid)
                                                                                  : nullptr;
}

class GridTable : public ::testing::Test {
protected:
    // The factory has to be there before the grid's interface is first asked for, because Qt keeps
    // the interface it made for an object and hands it out again.
    static void SetUpTestSuite() { QAccessible::installFactory(&CreateSmallGrid); }
    static void TearDownTestSuite() { QAccessible::removeFactory(&CreateSmallGrid); }

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        // The window owns the grid, so this plain pointer dangles once window is reset.
        grid = new SmallGrid(window.get());
        grid->setObjectName(QStringLiteral("grid"));
        grid->setAccessibleName(QStringLiteral("Small grid"));
        // Three columns of 10 across, and the heading strip plus two rows of 10 down. The offset
        // from the window's corner makes a mix-up of window and grid coordinates show.
        grid->setGeometry(20, 30, 30, 30);
        window->resize(100, 100);
        window->show();
    }

    // Asks Qt each time. Qt returns the same interface while the grid lives, which is what lets
    // the tests compare pointers.
    QAccessibleInterface *Face() const { return QAccessible::queryAccessibleInterface(grid); }
    QAccessibleTableInterface *Table() const { return Face()->tableInterface(); }

    std::unique_ptr<QWidget> window;
    SmallGrid *grid = nullptr;
};

TEST_F(GridTable, IsATableOfNamedCellsWithTheirRowAndColumn)
{
    ASSERT_EQ(Face()->role(), QAccessible::Table);
    EXPECT_EQ(Face()->text(QAccessible::Name), QStringLiteral("Small grid"));
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(Table()->columnCount(), 3);
    EXPECT_EQ(Table()->columnDescription(1), QStringLiteral("column 1"));
    EXPECT_EQ(Table()->rowDescription(1), QStringLiteral("row 1"));

    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            QAccessibleInterface *cell = Table()->cellAt(row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("cell %1%2").arg(row).arg(column));
            EXPECT_EQ(cell->parent(), Face());
            // Goes from the cell to its index and back, so the two numberings cannot drift apart
            // unnoticed.
            EXPECT_EQ(Face()->child(Face()->indexOfChild(cell)), cell);
            QAccessibleTableCellInterface *place = cell->tableCellInterface();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->rowIndex(), row);
            EXPECT_EQ(place->columnIndex(), column);
            EXPECT_EQ(place->table(), Face());
            ASSERT_EQ(place->rowHeaderCells().size(), 1);
            EXPECT_EQ(place->rowHeaderCells().front()->text(QAccessible::Name), QStringLiteral("row %1").arg(row));
            EXPECT_EQ(place->rowHeaderCells().front()->role(), QAccessible::RowHeader);
            ASSERT_EQ(place->columnHeaderCells().size(), 1);
            EXPECT_EQ(place->columnHeaderCells().front()->text(QAccessible::Name),
                      QStringLiteral("column %1").arg(column));
            EXPECT_EQ(place->columnHeaderCells().front()->role(), QAccessible::ColumnHeader);
            // Where it is painted, on the screen.
            EXPECT_EQ(cell->rect(), QRect(grid->mapToGlobal(QPoint(10 * column, 10 + 10 * row)), QSize(10, 10)));
            EXPECT_FALSE(cell->state().invisible);
            EXPECT_FALSE(cell->state().focusable) << "a focusable cell that cannot take the focus";
        }
    EXPECT_EQ(Table()->cellAt(1, 2)->text(QAccessible::Description), QStringLiteral("the last"));
}

TEST_F(GridTable, ChildrenAreTheHeadingsThenEachRowsHeadingAndCells)
{
    // The order fixes the index of a child: 3 column headings, then 4 children per row. Cell (row,
    // column) is child 3 + 4 * row + 1 + column, so cell 00 is child 4, and there are 11 in all.
    QStringList names;
    for (int index = 0; index < Face()->childCount(); ++index)
        names << Face()->child(index)->text(QAccessible::Name);
    EXPECT_EQ(names.join(QStringLiteral(", ")).toStdString(),
              "column 0, column 1, column 2, row 0, cell 00, cell 01, cell 02, row 1, cell 10, cell 11, cell 12");
    // Asked again: the same objects, which a screen reader holds on to.
    EXPECT_EQ(Face()->child(4), Table()->cellAt(0, 0));
}

TEST_F(GridTable, OutsideItsCellsAndHeadingsThereIsNothing)
{
    // One step past the grid on each of its four sides.
    for (const auto &[row, column] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 3}})
        EXPECT_EQ(Table()->cellAt(row, column), nullptr) << row << "," << column;
    EXPECT_EQ(Face()->child(-1), nullptr);
    EXPECT_EQ(Face()->child(Face()->childCount()), nullptr);
    EXPECT_EQ(Table()->columnDescription(3), QString());

    // Found by their place on the screen; a heading drawn nowhere is not.
    const auto at = [this](QPoint local) {
        const QPoint global = grid->mapToGlobal(local);
        return Face()->childAt(global.x(), global.y());
    };
    // y = 25 less the strip of 10 is 15, which falls in row 1; x = 25 falls in column 2.
    EXPECT_EQ(at({25, 25}), Table()->cellAt(1, 2));
    EXPECT_EQ(at({15, 5})->text(QAccessible::Name), QStringLiteral("column 1"));
    // y = 29 is the last pixel line of row 1, so the lower edge still belongs to the cell.
    EXPECT_EQ(at({5, 29}), Table()->cellAt(1, 0));
    // Level with the headings but past x = 30, where the third column ends.
    EXPECT_EQ(at({35, 5}), nullptr);
    // Reached through a cell, since a heading without a place cannot be found by position.
    QAccessibleInterface *rowHeading = Table()->cellAt(0, 0)->tableCellInterface()->rowHeaderCells().front();
    EXPECT_TRUE(rowHeading->rect().isEmpty());
    EXPECT_TRUE(rowHeading->state().invisible);
}

TEST_F(GridTable, ItsObjectsOutliveNoneOfTheGrid)
{
    QAccessibleInterface *cell = Table()->cellAt(0, 0);
    // The id is taken while the cell exists. After the window is gone the pointer may no longer be
    // used, but an id can still be looked up and gives null when its interface has been removed.
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    window.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "a cell outlives its grid";
}

} // namespace
} // namespace tarvik

#include "test_GridTableAccessible.moc"
