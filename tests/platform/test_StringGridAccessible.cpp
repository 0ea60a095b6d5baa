#include "platform/StringGrid.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <memory>

namespace tarvik {
namespace {

// A grid as the error table: a title row, then data rows of three cells.
class GridForScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        grid = new StringGrid(window.get());
        grid->SetColCount(3);
        grid->SetRowCount(5);
        grid->SetFixedRows(1);
        grid->SetFixedCols(0);
        grid->SetColTitles({"Hand", "Sol", "Err"});
        grid->move(20, 30);
        window->resize(300, 200);
        window->show();
    }

    void Fill(int row, const QStringList &cells)
    {
        for (int col = 0; col < cells.size(); ++col)
            grid->SetCells(col, row, cells[col]);
    }

    QAccessibleInterface *Face() const { return QAccessible::queryAccessibleInterface(grid); }

    QStringList ItemNames() const
    {
        QStringList names;
        for (int i = 0; i < Face()->childCount(); ++i)
            names.append(Face()->child(i)->text(QAccessible::Name));
        return names;
    }

    std::unique_ptr<QWidget> window;
    StringGrid *grid = nullptr;
};

TEST_F(GridForScreenReader, IsAListOfTheDataRowsThatHoldText)
{
    ASSERT_EQ(Face()->role(), QAccessible::List);
    EXPECT_EQ(Face()->childCount(), 0) << "titles alone are no item";

    Fill(1, {"7As", "5", "3"});
    Fill(3, {"KQ", "", "2"}); // row 2 stays empty
    EXPECT_EQ(ItemNames(), (QStringList{"7As, 5, 3", "KQ, 2"}));
    EXPECT_EQ(Face()->text(QAccessible::Description), "7As, 5, 3\nKQ, 2");

    for (int i = 0; i < Face()->childCount(); ++i) {
        QAccessibleInterface *item = Face()->child(i);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->parent(), Face());
        EXPECT_EQ(Face()->indexOfChild(item), i);
        EXPECT_EQ(Face()->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }
    EXPECT_EQ(Face()->child(2), nullptr);

    Fill(1, {"", "", ""});
    EXPECT_EQ(ItemNames(), (QStringList{"KQ, 2"})) << "an emptied row is no item any more";
}

TEST_F(GridForScreenReader, RowsReadAsTheOwnerWordsThem)
{
    grid->OnGetAccessibleRowText = [](int row, const QStringList &cells) {
        return QStringLiteral("row %1: %2 is group %3").arg(row).arg(cells[0], cells[1]);
    };
    Fill(2, {"AA", "1", "2"});
    EXPECT_EQ(ItemNames(), (QStringList{"row 2: AA is group 1"}));
    EXPECT_EQ(grid->AccessibleRowText(1), "") << "an empty row is not worded";
    EXPECT_EQ(grid->AccessibleRowText(9), "") << "nor one outside the grid";

    grid->setAccessibleDescription("The last errors");
    EXPECT_EQ(Face()->text(QAccessible::Description), "The last errors") << "a description of its own wins";
}

TEST_F(GridForScreenReader, RowItemsOutliveNeitherTheirRowNorTheGrid)
{
    Fill(4, {"22", "8", "7"});
    QAccessibleInterface *item = Face()->child(0);
    ASSERT_NE(item, nullptr);
    const QAccessible::Id id = QAccessible::uniqueId(item);
    grid->SetRowCount(3);
    EXPECT_FALSE(item->isValid()) << "its row is gone";
    delete grid;
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "freed with the grid";
}

} // namespace
} // namespace tarvik
