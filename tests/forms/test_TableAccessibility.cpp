// The grids a screen reader walks as tables: the Odds Table's picture and
// the statistics window's hands grid.
#include "forms/HandAccuracyGrid.h"
#include "forms/OddsTableWindow.h"
#include "platform/PictureView.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tarvik {
namespace {

// Gives the one heading's name, or a count such as "(0 headings)" for a list of any other length.
// front() is thus never called on an empty list, and a wrong count shows up as a readable mismatch
// in the caller's EXPECT_EQ.
QString HeadingName(const QList<QAccessibleInterface *> &headings)
{
    return headings.size() == 1 ? headings.front()->text(QAccessible::Name)
                                : QStringLiteral("(%1 headings)").arg(headings.size());
}

TEST(OddsTableForScreenReader, IsAWindowHoldingATableOfTheKindsHeadedByRank)
{
    OddsTableWindow form;
    form.showTable();
    // The checks below compare screen coordinates, so the window has to be up before mapToGlobal
    // is asked for them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Window);

    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(form.Ui().picture);
    ASSERT_EQ(picture->role(), QAccessible::Table);
    EXPECT_FALSE(picture->text(QAccessible::Name).isEmpty());
    QAccessibleTableInterface *table = picture->tableInterface();
    // The ASSERT forms stop the test here, since the lines after them go through the pointer; the
    // EXPECT forms let the remaining checks run.
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 13);
    ASSERT_EQ(table->columnCount(), 13);

    struct Case {
        int row; // A K Q J T 9 8 7 6 5 4 3 2
        int column;
        // Only the start of the cell's name: it is matched with startsWith, so "AKo, group 2, "
        // leaves the percentage unchecked.
        const char *name;
        const char *rowHeading;
        const char *columnHeading;
    };
    // Suited hands lie above the diagonal, offsuit hands below it and pairs on it: row 0, column 1
    // is AKs, while row 1, column 0 is AKo. Ranks count down from A at 0, so 72o is row 12, column
    // 7.
    const Case cases[] = {
        {0, 0, "AA, group 1, 85.20 % against one hand", "A", "A"},
        {0, 1, "AKs, group 1, 67.04 % against one hand", "A", "K"},
        {1, 0, "AKo, group 2, ", "K", "A"},
        {12, 7, "72o, no group, 34.58 % against one hand", "2", "7"},
        {12, 12, "22, group 7, ", "2", "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface *cell = table->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->text(QAccessible::Name).startsWith(QLatin1String(c.name)))
            << cell->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(cell->text(QAccessible::Description).contains(QStringLiteral("9 hands: ")))
            << cell->text(QAccessible::Description).toStdString();
        QAccessibleTableCellInterface *place = cell->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(HeadingName(place->rowHeaderCells()), QLatin1String(c.rowHeading));
        EXPECT_EQ(HeadingName(place->columnHeaderCells()), QLatin1String(c.columnHeading));
        // Where the picture shows it: past the headings, 25 x 21 a cell, the
        // last row and column with the closing grid line.
        const QSize size(c.column == 12 ? 26 : 25, c.row == 12 ? 22 : 21);
        // The + 1 skips the heading row and column. For 72o the corner is 25 * 8 = 200, 21 * 13 =
        // 273 within the picture, and the size is 25 x 22 because it is in the last row.
        const QRect shown(form.Ui().picture->mapToGlobal(QPoint(25 * (c.column + 1), 21 * (c.row + 1))), size);
        EXPECT_EQ(cell->rect(), shown);
        // childAt takes screen coordinates. The pointers are compared, so a hit test must hand
        // back the very object that cellAt gave.
        EXPECT_EQ(picture->childAt(shown.center().x(), shown.center().y()), cell);
    }
    // The headings are where the picture draws them.
    QAccessibleInterface *kingColumn = table->cellAt(0, 1)->tableCellInterface()->columnHeaderCells().front();
    EXPECT_EQ(kingColumn->rect(), QRect(form.Ui().picture->mapToGlobal(QPoint(50, 0)), QSize(25, 21)));
}

struct GridCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char *what;
    int answers;
    std::optional<double> accuracy;
    std::optional<double> dueInDays;
    const char *name;
};

class HandsGridForScreenReader : public ::testing::TestWithParam<GridCase> {};

TEST_P(HandsGridForScreenReader, NamesEachCellByWhatThePlayerDidWithItsKind)
{
    const GridCase &c = GetParam();
    std::array<HandCell, 169> cells;
    // Index 1 is row 0, column 1, the cell that cellAt(0, 1), CellRect(0, 1) and ToolTip(1) refer
    // to below.
    HandCell &aceKing = cells[1];
    aceKing.kind = QStringLiteral("AKs");
    aceKing.group = 1;
    aceKing.answers = c.answers;
    aceKing.accuracy = c.accuracy;
    aceKing.dueInDays = c.dueInDays;
    aceKing.toolTip = QStringLiteral("AKs, group 1");
    HandAccuracyGrid grid;
    grid.setObjectName(QStringLiteral("hands"));
    grid.SetCells(cells);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_EQ(face->role(), QAccessible::Table);
    QAccessibleInterface *cell = face->tableInterface()->cellAt(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(cell->text(QAccessible::Description), grid.ToolTip(1));
    // CellRect is relative to the grid, so its corner is mapped to the screen before the
    // comparison.
    EXPECT_EQ(cell->rect(), QRect(grid.mapToGlobal(grid.CellRect(0, 1).topLeft()), grid.CellRect(0, 1).size()));
    EXPECT_EQ(HeadingName(cell->tableCellInterface()->columnHeaderCells()), QStringLiteral("K"));
}

// The cases cover the wording at its edges: one answer is singular, 2/3 rounds to 67 %, 0.4 days
// is today, 1.2 is tomorrow and a negative number is due now. Without a due time the name ends
// after the accuracy.
INSTANTIATE_TEST_SUITE_P(
    Cells, HandsGridForScreenReader,
    ::testing::Values(GridCase{"never", 0, std::nullopt, std::nullopt, "AKs: never answered"},
                      GridCase{"often", 12, 0.75, 3.0, "AKs: 12 answers, 75 % right, due in 3 days"},
                      GridCase{"once", 1, 1.0, 0.4, "AKs: 1 answer, 100 % right, due today"},
                      GridCase{"overdue", 4, 0.0, -2.0, "AKs: 4 answers, 0 % right, due now"},
                      GridCase{"tomorrow", 2, 0.5, 1.2, "AKs: 2 answers, 50 % right, due tomorrow"},
                      GridCase{"unscheduled", 3, 2.0 / 3.0, std::nullopt, "AKs: 3 answers, 67 % right"}),
    [](const auto &info) { return std::string(info.param.what); });

} // namespace
} // namespace tarvik
