/*
 * Checks the StringGrid as a table of texts with a fixed title row: its drawing, its cell event,
 * selection by mouse and keyboard, and how little it repaints. The fixture builds one grid of 3
 * columns and 10 rows, with titles in row 0 and data in rows 1 to 9. Tests of the look read pixels
 * from a grab, which draws everything anew. Tests of repainting compare the real screen with such
 * a grab, since a missing repaint shows only on the screen.
 */
#include "platform/StringGrid.h"

#include "platform/Colors.h"
#include "support/ScreenPixels.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

using namespace tarvik;

// Red and blue are equal here, so the colour is the same whichever of them the lowest byte holds.
constexpr ColorValue DataColor = 0x99FF99;

// The grid set up as the main window's error table.
class ErrorTableGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(260, 300);
        grid = new StringGrid(window.get());
        // Larger than the cells need: 3 columns of 65 and 10 rows of 25 with the border make 199 x
        // 254, so an empty strip stays on the right and at the bottom for the colour checks.
        grid->setGeometry(20, 10, 209, 275);
        grid->SetColCount(3);
        grid->SetRowCount(10);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        grid->SetColTitles({"Hand", "Sol", "Err"});
        grid->SetFixedColor(clGreen);
        grid->SetColor(DataColor);
        grid->SetOptions(goFixedVertLine | goFixedHorzLine | goHorzLine | goRangeSelect);
        grid->SetDefaultCellsAlignment(caCenter);
        QFont font("DejaVu Sans");
        // A size in pixels does not depend on the screen's resolution, so the positions and
        // heights measured below stay the same.
        font.setPixelSize(19);
        font.setBold(true);
        grid->setFont(font);
        // Called for each cell before its text is drawn. The brush, alignment and font come by
        // reference, so writing to them changes that one cell only; here the titles turn white and
        // the data cells keep the grid's font colour.
        grid->OnGetCellColor = [](QObject *, int ARow, int, GridDrawState, CellAlignment &,
                                  bool &, QBrush &, CellFont &AFont) {
            if (ARow == 0)
                AFont.Color = ToQColor(clWhite);
        };
    }

    QImage Grab() const { return grid->grab().toImage(); }

    // The pixels of a cell that differ from its fill, as a bounding box.
    static QRect InkBox(const QImage &image, const QRect &cell, QColor fill)
    {
        // Starts empty and grows by one pixel at a time, so a cell without text gives an empty
        // box. Callers check for that before they use its position.
        QRect box;
        // Leaves out the outermost pixels of the cell, where an edge could be drawn that is not
        // text.
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + 1; x < cell.right(); ++x)
                if (image.pixelColor(x, y) != fill)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    static int CountPixels(const QImage &image, const QRect &area, QColor color)
    {
        // Counts exact matches only, so the blended pixels at the rim of smoothed letters are not
        // included. The limits in the tests are therefore low.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) == color;
        return count;
    }

    std::unique_ptr<QWidget> window;
    StringGrid *grid = nullptr;
};

TEST_F(ErrorTableGrid, TitlesAreWhiteOnGreenAndDataCellsSitOnTheirColour)
{
    const QImage image = Grab();
    for (int col = 0; col < 3; ++col) {
        const QRect title = grid->CellRect(col, 0);
        // Three pixels in from the corner lies past the raised edge but before the centred text,
        // so this is the plain fill.
        EXPECT_EQ(image.pixelColor(title.left() + 3, title.top() + 3), ToQColor(clGreen))
            << "title cell " << col;
        EXPECT_EQ(image.pixelColor(title.topLeft()), QColor(Qt::white)) << "raised edge";
        EXPECT_EQ(image.pixelColor(title.bottomRight()), QColor(128, 128, 128)) << "raised edge";
        // The raised edge has white in it as well, so it is cut off before white pixels are
        // counted as text.
        const QRect text = title.adjusted(2, 2, -2, -2);
        EXPECT_GT(CountPixels(image, text, Qt::white), 10) << "white title text in column " << col;
        EXPECT_EQ(CountPixels(image, text, Qt::black), 0) << "black title text in column " << col;
    }
    const QRect data = grid->CellRect(1, 4);
    EXPECT_EQ(image.pixelColor(data.center()), ToQColor(DataColor));
    // The empty area right of and below the cells.
    EXPECT_EQ(image.pixelColor(grid->width() - 5, 100), ToQColor(DataColor));
    EXPECT_EQ(image.pixelColor(100, grid->height() - 5), ToQColor(DataColor));
}

TEST_F(ErrorTableGrid, WithoutTheHandlerTitlesKeepTheFontColour)
{
    // An empty handler is allowed: the cells are then drawn with the grid's own settings.
    grid->OnGetCellColor = nullptr;
    const QImage image = Grab();
    const QRect text = grid->CellRect(0, 0).adjusted(2, 2, -2, -2);
    EXPECT_EQ(CountPixels(image, text, Qt::white), 0);
    EXPECT_GT(CountPixels(image, text, Qt::black), 10);
}

TEST_F(ErrorTableGrid, DataTextIsBlackAndCentred)
{
    grid->SetCells(0, 3, "AKs");
    grid->SetCells(2, 5, "8");
    const QImage image = Grab();
    for (const auto &[col, row] : {std::pair{0, 3}, std::pair{2, 5}}) {
        const QRect cell = grid->CellRect(col, row);
        EXPECT_GT(CountPixels(image, cell, Qt::black), 5) << "text in " << col << "," << row;
        const QRect ink = InkBox(image, cell, ToQColor(DataColor));
        // An empty box has no meaningful centre, so the test stops here if no text was drawn.
        ASSERT_FALSE(ink.isEmpty());
        // Letters are not symmetric and sizes are rounded, so the centre may be a few pixels off,
        // with a little more room down than across.
        EXPECT_NEAR(ink.center().x(), cell.center().x(), 2) << "across, cell " << col << "," << row;
        EXPECT_NEAR(ink.center().y(), cell.center().y(), 3) << "down, cell " << col << "," << row;
    }
}

TEST_F(ErrorTableGrid, LinesRunBetweenTitlesBothWaysButOnlyAcrossBetweenDataRows)
{
    const QImage image = Grab();
    const QRect title = grid->CellRect(0, 0);
    // CellRect does not include the line, which takes the one pixel just past the right or lower
    // side of the cell.
    EXPECT_EQ(image.pixelColor(title.right() + 1, title.center().y()), Qt::black)
        << "vertical line between titles";
    EXPECT_EQ(image.pixelColor(title.center().x(), title.bottom() + 1), Qt::black)
        << "line under the titles";
    // Stops at row 8, so only lines between two data rows are looked at and not the one after the
    // last row.
    for (int row = 1; row < 9; ++row) {
        const QRect cell = grid->CellRect(1, row);
        const QColor below = image.pixelColor(cell.center().x(), cell.bottom() + 1);
        EXPECT_NE(below, ToQColor(DataColor)) << "line under data row " << row;
        // Three columns have two gaps, after columns 0 and 1. Where a line could run, the data
        // rows must show their fill, as the options ask for vertical lines in the fixed part only.
        for (int col = 0; col < 2; ++col) {
            const QRect left = grid->CellRect(col, row);
            EXPECT_EQ(image.pixelColor(left.right() + 1, left.center().y()), ToQColor(DataColor))
                << "vertical line inside data row " << row << " after column " << col;
        }
    }
}

TEST_F(ErrorTableGrid, BorderIsSunken)
{
    const QImage image = Grab();
    const QColor topLeft = image.pixelColor(0, 50);
    const QColor bottomRight = image.pixelColor(grid->width() - 1, 50);
    // A dark left side and a light right side make the grid look set into the window.
    EXPECT_LT(topLeft.lightness(), bottomRight.lightness());
    EXPECT_EQ(grid->CellRect(0, 0).topLeft(), QPoint(StringGrid::BorderWidth, StringGrid::BorderWidth));
}

TEST_F(ErrorTableGrid, EventFiresForEveryCellRowByRowBeforeTheText)
{
    std::vector<std::tuple<int, int, GridDrawState>> calls;
    QObject *sender = nullptr;
    grid->OnGetCellColor = [&](QObject *Sender, int ARow, int ACol, GridDrawState AState,
                               CellAlignment &Alignment, bool &MultiLine, QBrush &ABrush,
                               CellFont &AFont) {
        // The arguments are copied out, as the references are only good during the call. The
        // checks inside the handler see the values the grid prepared, before a handler has changed
        // them.
        sender = Sender;
        calls.emplace_back(ARow, ACol, AState);
        EXPECT_EQ(Alignment, caCenter);
        EXPECT_FALSE(MultiLine);
        EXPECT_EQ(AFont.Font.pixelSize(), 19);
        EXPECT_TRUE(AFont.Font.bold());
        if (ARow == 0) {
            // A title arrives with the fixed colour as its brush and the grid's black as its font
            // colour, so white titles are purely the handler's work.
            EXPECT_EQ(ABrush.color(), ToQColor(clGreen));
            EXPECT_EQ(AFont.Color, ToQColor(clBlack));
        }
    };
    Grab();
    EXPECT_EQ(sender, grid);
    // Three columns times ten rows. It is a fatal check because the loop below reads 30 entries.
    ASSERT_EQ(calls.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        const auto &[row, col, state] = calls[i];
        // Row by row means that call i belongs to row i / 3 and column i % 3: call 7, for example,
        // is row 2, column 1.
        EXPECT_EQ(row, i / 3);
        EXPECT_EQ(col, i % 3);
        EXPECT_EQ(state.testFlag(gdFixed), row == 0) << row << "," << col;
        // Unfocused, only the current cell (1, 0) is selected.
        EXPECT_EQ(state.testFlag(gdSelected), row == 1 && col == 0) << row << "," << col;
        EXPECT_FALSE(state.testFlag(gdFocused));
    }
}

TEST_F(ErrorTableGrid, HandlerBrushAndAlignmentAreUsed)
{
    grid->SetCells(1, 6, "7");
    grid->OnGetCellColor = [](QObject *, int ARow, int ACol, GridDrawState,
                              CellAlignment &Alignment, bool &, QBrush &ABrush, CellFont &) {
        if (ARow == 6 && ACol == 1) {
            // Replaces the brush and alignment for this cell alone. The grid must read them back
            // after the call, or the cell would keep its usual fill and centred text.
            ABrush = QBrush(Qt::red);
            Alignment = caTopLeft;
        }
    };
    const QImage image = Grab();
    const QRect cell = grid->CellRect(1, 6);
    EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.bottom() - 2), QColor(Qt::red));
    // The cell is now filled with red, so red and not the data colour has to be passed as the
    // fill, or the whole cell would count as text.
    const QRect ink = InkBox(image, cell, Qt::red);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.left(), cell.left() + 8);
    EXPECT_LT(ink.top(), cell.top() + 8);
}

// One mix of alignment and multi-line setting, with wraps as the result expected of it.
struct WrapCase {
    const char *name;
    CellAlignment alignment;
    bool multiLine;
    bool wraps;
};

// GoogleTest finds this by its name and prints the case by it in messages, instead of dumping the
// bytes of the struct.
void PrintTo(const WrapCase &c, std::ostream *os) { *os << c.name; }

// The fixture already derives from Test, so only the parameter interface is added. TestWithParam
// would bring in Test a second time.
class GridWrapping : public ErrorTableGrid, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(GridWrapping, OnlyTopAlignedMultiLineCellsWrap)
{
    const WrapCase c = GetParam();
    // High enough for more than one line of the 19-pixel font, so a text that stays on one line
    // does so by the rule and not for want of room.
    grid->SetDefaultRowHeight(60);
    grid->SetCells(1, 2, "ab cd ef");
    grid->SetDefaultCellsAlignment(c.alignment);
    grid->SetDefaultMultiLineCells(c.multiLine);
    const QImage image = Grab();
    const QRect ink = InkBox(image, grid->CellRect(1, 2), ToQColor(DataColor));
    ASSERT_FALSE(ink.isEmpty());
    const int lineHeight = QFontMetrics(grid->font()).height();
    // The ink of a single line can't be higher than the font's line height, so anything higher
    // must be two lines or more.
    EXPECT_EQ(ink.height() > lineHeight, c.wraps) << "text height " << ink.height();
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridWrapping,
    ::testing::Values(WrapCase{"top_multiline", caTopLeft, true, true},
                      WrapCase{"top_centre_multiline", caTopCenter, true, true},
                      WrapCase{"top_single", caTopLeft, false, false},
                      WrapCase{"centre_multiline", caCenter, true, false},
                      WrapCase{"bottom_multiline", caBottomRight, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ErrorTableGrid, CurrentCellUsesSelectionColoursOnlyWithoutFocus)
{
    auto *other = new QLineEdit(window.get()); // takes the focus first
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    other->setFocus();
    ASSERT_FALSE(grid->hasFocus());
    // With one fixed row and no fixed column, the first data cell is column 0, row 1, and it is
    // current from the start. It has no text, so its centre shows the plain fill.
    const QRect current = grid->CellRect(0, 1);
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // If both colours were the same, the checks below would pass whatever was drawn.
    ASSERT_NE(highlight, ToQColor(DataColor));

    EXPECT_EQ(Grab().pixelColor(current.center()), highlight);
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(Grab().pixelColor(current.center()), ToQColor(DataColor));
}

TEST_F(ErrorTableGrid, MouseSelectsARangeAndChangesNoCell)
{
    for (int row = 1; row < 10; ++row)
        for (int col = 0; col < 3; ++col)
            grid->SetCells(col, row, QString::number(row * 10 + col));
    QSignalSpy changed(grid, &StringGrid::selectionChanged);

    QTest::mousePress(grid, Qt::LeftButton, {}, grid->CellRect(1, 3).center());
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(1, 3));
    // A move has no button that caused it, only buttons held down, so NoButton comes first and
    // LeftButton second. The held button is what makes this a drag.
    QMouseEvent move(QEvent::MouseMove, grid->CellRect(2, 5).center(),
                     grid->mapToGlobal(grid->CellRect(2, 5).center()), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->CellRect(2, 5).center());

    // A QRect made from two points includes both, so this is columns 1 to 2 and rows 3 to 5.
    EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 3), QPoint(2, 5)));
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(1, 3)) << "the pressed cell stays current";
    // At least one signal for the press and one for the drag. More are allowed, so the test does
    // not depend on how often the grid reports.
    EXPECT_GE(changed.count(), 2);
    for (int row = 1; row < 10; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(grid->Cells(col, row), QString::number(row * 10 + col));
    EXPECT_EQ(grid->ColTitles(), QStringList({"Hand", "Sol", "Err"}));

    // Selected cells other than the current one are drawn highlighted.
    const QImage image = Grab();
    // Two pixels in from the corner, where the centred text does not reach. The next check takes a
    // cell outside the range in the same way.
    EXPECT_EQ(image.pixelColor(grid->CellRect(2, 5).left() + 2, grid->CellRect(2, 5).top() + 2),
              grid->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(grid->CellRect(0, 7).left() + 2, grid->CellRect(0, 7).top() + 2),
              ToQColor(DataColor));
}

TEST_F(ErrorTableGrid, PressOnATitleMovesNothing)
{
    QSignalSpy changed(grid, &StringGrid::selectionChanged);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(2, 0).center());
    // Row 0 is fixed, so the press is ignored and the current cell is still the first data cell,
    // with no signal sent.
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(0, 1));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ErrorTableGrid, ArrowKeysStayInsideTheDataCells)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid->setFocus();
    // From column 0, row 1 both keys would leave the data cells, Up into the titles and Left out
    // of the grid, so neither moves the current cell.
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(0, 1));
    QTest::keyClick(grid, Qt::Key_Right);
    // With Shift held the selection grows down to row 2, while the current cell stays at column 1,
    // row 1 as the fixed end of the range.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(1, 1));
    EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 1), QPoint(1, 2)));
}

// The screen, not grab(): grab() paints anew whether or not a repaint was asked for.
TEST_F(ErrorTableGrid, ChangedCellsReachTheScreen)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Lets the first drawing finish, so that any later change on the screen comes from SetCells.
    test::SettleEvents();

    // A data cell, a long text in the last row and a title.
    const struct {
        int col;
        int row;
        const char *text;
    } changes[] = {{1, 4, "7"}, {0, 9, "AKs"}, {2, 0, "New"}};
    for (const auto &c : changes) {
        SCOPED_TRACE(testing::Message() << "cell " << c.col << "," << c.row);
        const QRect cell = grid->CellRect(c.col, c.row);
        // Taken before the change, to prove further down that the new text looks different.
        // Without that, a screen that was never repainted could pass.
        const QImage old = test::OnScreen(grid, cell);
        grid->SetCells(c.col, c.row, QString::fromLatin1(c.text));
        test::SettleEvents();
        // A grab always draws the current texts, so its cut-out is the reference for what the
        // screen should show.
        const QImage now = Grab().copy(cell);
        ASSERT_GT(test::DifferingPixels(now, old), 0) << "the new text draws differently";
        EXPECT_EQ(test::DifferingPixels(test::OnScreen(grid, cell), now), 0)
            << "the screen does not show the new text";
    }
}

// Shifting moves the drawn rows on the screen instead of drawing them again;
// what the screen then shows must be what a full drawing of the new texts
// shows, whatever the selection, focus and pending changes.
struct ShiftCase {
    const char *name;
    QRect selection;    // cells selected by the mouse before the shift; empty: the default
    bool focused;       // the grid has the focus (its current cell gets a dotted frame)
    bool pendingChange; // a cell changed and not yet drawn when the shift comes
};

void PrintTo(const ShiftCase &c, std::ostream *os) { *os << c.name; }

class ShiftingRows : public ErrorTableGrid, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftingRows, ScreenShowsTheShiftedTextsAsAFullDrawingWould)
{
    const ShiftCase &c = GetParam();
    auto *other = new QLineEdit(window.get());
    // Placed below the grid, which ends at y = 285, so it can take the focus without covering a
    // cell that is compared.
    other->setGeometry(0, 290, 20, 10);
    // Each cell's text tells where it started: row 4, column 1 holds 41. After the shift the texts
    // show which row each one came from.
    for (int row = 1; row < 10; ++row)
        for (int col = 0; col < 3; ++col)
            grid->SetCells(col, row, QString::number(row * 10 + col));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // An empty rectangle leaves the selection at its default, the current cell alone.
    if (!c.selection.isEmpty()) {
        // A plain click sets one corner and makes that cell current; the Shift click then
        // stretches the range to the opposite corner.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(c.selection.left(), c.selection.top()).center());
        QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier,
                          grid->CellRect(c.selection.right(), c.selection.bottom()).center());
        ASSERT_EQ(grid->Selection(), c.selection);
    }
    if (c.focused)
        grid->setFocus();
    else
        other->setFocus();
    // Focus and selection must be drawn before the shift, since the shift reuses what is on the
    // screen.
    test::SettleEvents();
    ASSERT_EQ(grid->hasFocus(), c.focused);

    // No events are handled between this change and the shift, so the old text is still on the
    // screen when the rows move. The grid must carry the pending repaint along to row 5, or the
    // moved old text would stay there.
    if (c.pendingChange)
        grid->SetCells(1, 4, "X");
    grid->ShiftRowsDown(1);
    // As the main window does next: the uncovered row gets its texts.
    grid->SetCells(0, 1, "AKs");
    test::SettleEvents();

    // Row 1 is emptied by the shift, so only the cell written afterwards has a text.
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(grid->Cells(col, 1), col == 0 ? "AKs" : "");
    // One row down: the text of row 4 is now in row 5, either the original 41 or the X that
    // replaced it.
    EXPECT_EQ(grid->Cells(1, 5), c.pendingChange ? "X" : "41");
    // The text of row 8, column 0 has moved to the last row, and the former 90 has gone.
    EXPECT_EQ(grid->Cells(0, 9), "80") << "the last row fell off";
    EXPECT_EQ(grid->ColTitles(), QStringList({"Hand", "Sol", "Err"})) << "titles stay";
    const QImage screen = test::OnScreen(grid, grid->rect());
    const QImage drawn = Grab();
    // The strictest check: not one pixel may differ over the whole grid, border and empty strip
    // included.
    EXPECT_EQ(test::DifferingPixels(screen, drawn), 0) << "the screen differs from a full drawing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftingRows,
    ::testing::Values(ShiftCase{"current_cell_unfocused", {}, false, false},
                      ShiftCase{"current_cell_focused", {}, true, false},
                      ShiftCase{"range_over_rows", QRect(QPoint(0, 2), QPoint(2, 4)), false, false},
                      ShiftCase{"range_in_last_row", QRect(QPoint(1, 9), QPoint(2, 9)), true, false},
                      ShiftCase{"pending_change", {}, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ErrorTableGrid, ShiftingOutsideTheGridChangesNothing)
{
    grid->SetCells(0, 9, "last");
    // Ten is more than the nine data rows and -1 is no shift down at all. Both calls must return
    // without touching a text.
    grid->ShiftRowsDown(10);
    grid->ShiftRowsDown(-1);
    EXPECT_EQ(grid->Cells(0, 9), "last");
    EXPECT_EQ(grid->ColTitles(), QStringList({"Hand", "Sol", "Err"}));
}

// Drawing asks the handler about the cells it draws only: a changed cell
// costs that cell.
TEST_F(ErrorTableGrid, AChangedCellDrawsOnlyItself)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    test::SettleEvents();
    std::vector<std::pair<int, int>> drawn;
    // Set only after the first drawing has settled, so the list starts empty and holds just the
    // cells drawn because of the change. The pairs are stored as column and row, the reverse of
    // the handler's arguments.
    grid->OnGetCellColor = [&](QObject *, int ARow, int ACol, GridDrawState, CellAlignment &, bool &, QBrush &,
                               CellFont &) { drawn.emplace_back(ACol, ARow); };
    grid->SetCells(2, 6, "5");
    test::SettleEvents();
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{2, 6}}));
    drawn.clear();
    // Setting an equal text must not ask for a repaint, so the handler is not called again.
    grid->SetCells(2, 6, "5");
    test::SettleEvents();
    EXPECT_TRUE(drawn.empty()) << "the same text again drew " << drawn.size() << " cells";
}

TEST(StringGrid, CellsOutsideTheGridAreEmptyAndIgnored)
{
    QWidget window;
    // Declared after its parent, so it is destroyed first and takes itself out of the window,
    // which then does not try to delete an object on the stack.
    StringGrid grid(&window);
    grid.SetColCount(3);
    grid.SetRowCount(4);
    // With 3 columns and 4 rows, column 3 and row 4 are the first ones past the end. Writing there
    // is ignored and reading there gives an empty text.
    grid.SetCells(3, 0, "x");
    grid.SetCells(0, 4, "x");
    grid.SetCells(-1, 0, "x");
    EXPECT_EQ(grid.Cells(3, 0), QString());
    EXPECT_EQ(grid.Cells(0, 4), QString());
    grid.SetCells(2, 3, "kept");
    grid.SetRowCount(10);
    EXPECT_EQ(grid.Cells(2, 3), "kept") << "growing keeps the texts";
    // The border counts twice in each direction, so the hint is 4 + 195 = 199 wide and 4 + 250 =
    // 254 high for 3 columns and 10 rows.
    EXPECT_EQ(grid.sizeHint(), QSize(2 * 2 + 3 * 65, 2 * 2 + 10 * 25));
}

} // namespace
