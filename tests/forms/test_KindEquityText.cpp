/*
 * Checks the equity figures shown for a kind of starting hand, first through the tooltips of a
 * HandAccuracyGrid and then directly from KindEquityText. The grid test fills the cells with
 * numbered texts, sends help events to chosen cells and reads the tooltip back, which proves both
 * the cell's position and its figure.
 */
#include "forms/HandAccuracyGrid.h"
#include "forms/KindEquityText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// The statistics window's hands grid: whatever it was told of a kind, its
// tooltip adds the kind's equity against one random hand.
TEST(HandAccuracyGridToolTip, AddsTheKindsEquityAgainstOneRandomHand)
{
    // 169 is 13 times 13, one cell for each pair of ranks.
    std::array<HandCell, 169> cells;
    for (int id = 0; id < HandKind::Count; ++id)
        cells[std::size_t(id)].toolTip = QStringLiteral("details of %1").arg(id);
    HandAccuracyGrid grid;
    grid.setObjectName(QStringLiteral("hands"));
    grid.SetCells(cells);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    struct Case {
        int row; // of the grid: A K Q J T 9 8 7 6 5 4 3 2
        int column;
        const char *percent; // published
    };
    const Case cases[] = {
        {0, 0, "85.20"},  // AA
        {1, 1, "82.40"},  // KK
        {0, 1, "67.04"},  // AKs
        {12, 7, "34.58"}, // 72o
        {12, 11, "32.30"} // 32o
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        // A tooltip left from the previous case would satisfy the visibility check below, so it
        // must be gone first; hiding may take a moment.
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const QPoint point = grid.CellRect(c.row, c.column).center();
        QHelpEvent help(QEvent::ToolTip, point, grid.mapToGlobal(point));
        QApplication::sendEvent(&grid, &help);
        ASSERT_TRUE(QToolTip::isVisible());
        // The number proves which cell answered: row 12, column 7 must give 13 * 12 + 7 = 163.
        EXPECT_EQ(QToolTip::text().toStdString(),
                  QStringLiteral("details of %1\nEquity against one random hand: %2 %")
                      .arg(13 * c.row + c.column)
                      .arg(QLatin1String(c.percent))
                      .toStdString());
    }
}

TEST(KindEquityText, SaysUnknownWhereNoFigureIsKept)
{
    const HandKind aces = *HandKind::Parse("AA");
    EXPECT_EQ(KindEquityText::Percent(aces, 1), QStringLiteral("85.20 %"));
    EXPECT_EQ(KindEquityText::Short(aces), QStringLiteral("85.20 % against one hand"));
    // Zero, negative and too large counts of opponents must give a word, not a figure.
    for (int opponents : {0, 10, -1})
        EXPECT_EQ(KindEquityText::Percent(aces, opponents), QStringLiteral("unknown")) << opponents;
}

} // namespace
} // namespace tarvik
