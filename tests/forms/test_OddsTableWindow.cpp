/*
 * Checks the drawn 14 by 14 odds table pixel by pixel, then the window that shows it. Expected
 * groups come from the scoring code and not from a second table here, so the picture has to agree
 * with what the trainer scores. The pixel tests share one image per suite and reduce each cell to
 * a list of ink points, which they compare for position, centring and shape. The window tests each
 * build a fresh form and show it before sending mouse or tooltip events. The last tests map points
 * back to cells at several pixel densities.
 */
#include "equity/KindEquity.h"
#include "forms/OddsTablePicture.h"
#include "forms/OddsTableWindow.h"
#include "platform/PictureView.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Ranks.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tarvik {
namespace {

// The pitch from one grid line to the next, with one line counted in. Fourteen cells and the
// closing line make the picture 14 * 25 + 1 = 351 wide and 14 * 21 + 1 = 295 high. The literals 24
// and 20 in Inside(), and the 23 and 19 used for margins, follow from these and have to change
// with them.
constexpr int kCellWidth = 25;
constexpr int kCellHeight = 21;
// Highest rank first, in the order of the table's rows and columns. Position 0 is cell 1, because
// cell 0 is the heading.
const std::string kRanks = "AKQJT98765432";

// Row and column 1 to 13 of a rank letter.
int CellOf(char rank)
{
    // 'A' is found at 0 and gives 1, '2' at 12 and gives 13. The letter has to be one of kRanks,
    // as a failed search is not reported.
    return int(kRanks.find(rank)) + 1;
}

// The inside of a cell, without its grid lines.
QRect Inside(int row, int column)
{
    // The grid line is the first pixel of each cell, hence the + 1. Row 1, column 2 starts at x
    // 50, y 21, so its inside covers x 51 to 74 and y 22 to 41.
    return QRect(column * kCellWidth + 1, row * kCellHeight + 1, 24, 20);
}

// The group of the hand a cell stands for, asked of the scoring itself: the
// pair on the diagonal, suited to the right of it, offsuit to the left.
int ScoredGroup(int row, int column)
{
    // Rank indexes count from 0 and cells from 1. Headings must not be passed in, since row or
    // column 0 would ask for index -1.
    const PlayingCard first{ValueOfRankIndex(row - 1), Spades};
    // Row 1, column 2 gives two spades, ace-king suited. Row 2, column 1 gives a spade and a
    // heart, offsuit. The diagonal also takes the heart, as a pair cannot hold the same card
    // twice.
    const PlayingCard second{ValueOfRankIndex(column - 1), column > row ? Spades : Hearts};
    // The answer is dereferenced unchecked, so the chart must have a pure answer for every hand
    // asked here.
    return *BuiltInCharts::HandGroups().PureAnswer(Combo::Of(first, second));
}

bool IsWhite(QRgb pixel)
{
    // All three channels must be high. That keeps the yellow fill out, whose blue is 0, and the
    // grey one at 128.
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

bool IsDark(QRgb pixel)
{
    return qRed(pixel) < 64 && qGreen(pixel) < 64 && qBlue(pixel) < 64;
}

// The pixels of a cell that pass a test, as a set of points relative to the
// cell: compares the ink of two cells wherever it is drawn.
template <typename Pred>
std::vector<QPoint> InkOf(const QImage &picture, const QRect &inside, Pred isInk)
{
    // Points are gathered row by row from the top, left to right within a row. The fixed order
    // lets callers compare two results with == without sorting.
    std::vector<QPoint> ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (isInk(picture.pixel(x, y)))
                ink.push_back(QPoint(x, y) - inside.topLeft());
    return ink;
}

QRect BoundsOf(const std::vector<QPoint> &ink)
{
    // Starts as a null rectangle, which a union ignores, so the first point sets the bounds alone.
    // With no ink the result stays null, which is why callers assert that there is ink before they
    // read margins.
    QRect bounds;
    for (const QPoint &point : ink)
        bounds |= QRect(point, QSize(1, 1));
    return bounds;
}

std::vector<std::pair<int, int>> Normalised(std::vector<QPoint> ink)
{
    // Shifts the ink so that its bounds start at 0,0. Two drawings of one glyph then compare equal
    // wherever they sit in their cells, and the scan order is kept.
    const QRect bounds = BoundsOf(ink);
    std::vector<std::pair<int, int>> shape;
    for (const QPoint &point : ink)
        shape.emplace_back(point.x() - bounds.left(), point.y() - bounds.top());
    return shape;
}

QString ColorText(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// Draws the picture once per suite and not once per test, which matters for the 169 cell cases.
// Tests only read it. The pointer is shared with the derived fixture, whose suite runs the same
// set-up and tear-down for itself.
class OddsTablePicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { picture = new QImage(DrawOddsTablePicture()); }
    static void TearDownTestSuite()
    {
        delete picture;
        // Cleared so that the next suite's set-up starts from no picture and nothing holds a
        // deleted one.
        picture = nullptr;
    }
    static QImage *picture;
};
QImage *OddsTablePicture::picture = nullptr;

// --- every one of the 169 hand cells -------------------------------------

class OddsTableCell : public OddsTablePicture,
                      public ::testing::WithParamInterface<std::tuple<int, int>> {};

// Runs once for each hand cell, in three steps: a digit-free strip fixes the fill, a full scan
// allows just that fill and white, and the white ink is then measured. The order matters, because
// the measuring relies on every pixel being one of the two colours.
TEST_P(OddsTableCell, ShowsTheScoredGroupAsFillAndWhiteDigitSetRight)
{
    const auto [row, column] = GetParam();
    const int group = ScoredGroup(row, column);
    const QRect inside = Inside(row, column);
    const QRgb fill = GroupFillColor(group).rgb();

    // The fill colour is the class colour of the group, probed at the cell's
    // left part, where no digit reaches.
    static const std::map<int, QRgb> kClassColours = {
        {0, qRgb(255, 255, 0)},   {1, qRgb(255, 0, 0)},     {2, qRgb(153, 51, 102)},
        {3, qRgb(153, 51, 102)},  {4, qRgb(128, 128, 128)}, {5, qRgb(102, 102, 153)},
        {6, qRgb(102, 102, 153)}, {7, qRgb(51, 102, 255)},  {8, qRgb(51, 102, 255)}};
    // Pins the colour function to literal values first. Otherwise a wrong colour used by both the
    // function and the picture would pass the pixel checks below.
    ASSERT_EQ(fill, kClassColours.at(group)) << "group " << group;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x < inside.left() + 8; ++x)
            ASSERT_EQ(picture->pixel(x, y), fill)
                << "at " << x << "," << y << " found " << ColorText(picture->pixel(x, y)).toStdString();

    // Crisp: nothing but the fill and pure white.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = picture->pixel(x, y);
            ASSERT_TRUE(pixel == fill || pixel == qRgb(255, 255, 255))
                << "blurred pixel " << ColorText(pixel).toStdString() << " at " << x << "," << y;
        }

    const auto white = InkOf(*picture, inside, IsWhite);
    // Group 0 means no group. Such a cell has no ink to measure, so the test ends here.
    if (group == 0) {
        EXPECT_TRUE(white.empty()) << "a cell of no group carries no digit";
        return;
    }
    ASSERT_FALSE(white.empty()) << "no white digit for group " << group;
    // Relative to the inside of the cell, so x runs from 0 to 23 and y from 0 to 19. A right edge
    // of 19 leaves columns 20 to 23 clear.
    const QRect bounds = BoundsOf(white);
    // Four clear pixels between the digit and the right-hand grid line.
    EXPECT_EQ(bounds.right(), 24 - 1 - 4);
    // Centred vertically, within a pixel.
    const int above = bounds.top();
    // A digit on rows 5 to 13 has 5 rows above and 19 - 13 = 6 below, which passes. The one pixel
    // of slack is needed when the free rows are odd in number.
    const int below = 20 - 1 - bounds.bottom();
    EXPECT_LE(std::abs(above - below), 1) << "above " << above << ", below " << below;
}

// Builds names such as row_A_col_K. The test framework accepts letters, digits and underscores and
// needs each name to be unique, which the row and column pair ensures.
std::string CellName(const ::testing::TestParamInfo<std::tuple<int, int>> &info)
{
    const auto [row, column] = info.param;
    std::string name = "row_";
    name += kRanks[std::size_t(row - 1)];
    name += "_col_";
    name += kRanks[std::size_t(column - 1)];
    return name;
}

// The end of Range is exclusive, so both run from 1 to 13 and give 13 * 13 = 169 cases without the
// headings.
INSTANTIATE_TEST_SUITE_P(AllHands, OddsTableCell,
                         ::testing::Combine(::testing::Range(1, 14), ::testing::Range(1, 14)),
                         CellName);

// --- the examples of a player's reading of the table ----------------------

TEST_F(OddsTablePicture, ReadsAsTheGroupTableAtTheWellKnownCells)
{
    struct Case {
        const char *what;
        char row;
        char column;
        int digitOfGroup; // 0: plain, no digit
        QRgb fill;
    };
    // Written out by hand and independent of ScoredGroup(), so a mistake in how that helper turns
    // cells into hands would show here. Row comes before column: 'A', 'K' lies right of the
    // diagonal and is suited, 'K', 'A' lies left of it and is offsuit.
    const Case cases[] = {
        {"ace-king suited: white 1 on red", 'A', 'K', 1, qRgb(255, 0, 0)},
        {"ace-king offsuit: white 2 on plum", 'K', 'A', 2, qRgb(153, 51, 102)},
        {"pair of twos: white 7 on blue", '2', '2', 7, qRgb(51, 102, 255)},
        {"three-two suited: white 8 on blue", '3', '2', 8, qRgb(51, 102, 255)},
        {"three-two offsuit: plain yellow", '2', '3', 0, qRgb(255, 255, 0)},
    };
    // A cell known to carry each digit: the same digit draws the same ink.
    const std::map<int, std::pair<char, char>> reference = {
        {1, {'A', 'A'}}, {2, {'T', 'T'}}, {7, {'4', '4'}}, {8, {'J', '7'}}};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect inside = Inside(CellOf(c.row), CellOf(c.column));
        // Two pixels in from the left, halfway down: within the strip the digit does not reach.
        EXPECT_EQ(picture->pixel(inside.topLeft() + QPoint(2, 10)), c.fill);
        const auto ink = InkOf(*picture, inside, IsWhite);
        if (c.digitOfGroup == 0) {
            EXPECT_TRUE(ink.empty());
            continue;
        }
        const auto [refRow, refColumn] = reference.at(c.digitOfGroup);
        // The ink is compared without normalising, so the digit must have the same shape and also
        // the same place in both cells.
        EXPECT_EQ(ink, InkOf(*picture, Inside(CellOf(refRow), CellOf(refColumn)), IsWhite));
    }
}

// Compares all digits with each other without knowing what any of them looks like: cells of one
// group must match, and the groups must differ.
TEST_F(OddsTablePicture, EachGroupHasItsOwnDigit)
{
    std::map<int, std::vector<std::pair<int, int>>> shapeOfGroup;
    for (int row = 1; row <= 13; ++row)
        for (int column = 1; column <= 13; ++column) {
            const int group = ScoredGroup(row, column);
            if (group == 0)
                continue;
            const auto shape = Normalised(InkOf(*picture, Inside(row, column), IsWhite));
            // emplace keeps an existing entry, so the first cell met of a group becomes its model
            // and each later one is compared with that. For the first cell the comparison is with
            // itself.
            const auto [it, fresh] = shapeOfGroup.emplace(group, shape);
            EXPECT_EQ(it->second, shape) << "cell " << kRanks[std::size_t(row - 1)]
                                         << kRanks[std::size_t(column - 1)] << " of group " << group
                                         << " differs from another of its group";
        }
    // Asserted before the shapes are counted, since a group without any cell would also lower the
    // number of distinct shapes.
    ASSERT_EQ(shapeOfGroup.size(), 8u);
    std::set<std::vector<std::pair<int, int>>> distinct;
    for (const auto &entry : shapeOfGroup)
        distinct.insert(entry.second);
    EXPECT_EQ(distinct.size(), 8u) << "two groups draw the same digit";
}

// --- headings and grid ----------------------------------------------------

TEST_F(OddsTablePicture, HeadingsCarryTheRanksInBlackOnWhiteAndTheCornerIsEmpty)
{
    const QRect corner = Inside(0, 0);
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            ASSERT_EQ(picture->pixel(x, y), qRgb(255, 255, 255)) << "at " << x << "," << y;

    std::set<std::vector<std::pair<int, int>>> letters;
    for (int rank = 1; rank <= 13; ++rank) {
        SCOPED_TRACE(std::string("rank ") + kRanks[std::size_t(rank - 1)]);
        const QRect top = Inside(0, rank);
        const QRect left = Inside(rank, 0);
        for (const QRect &inside : {top, left}) {
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    // Exact black or white is required, so smoothed letter edges fail. It also
                    // means that IsDark below picks out precisely the black pixels.
                    const QRgb pixel = picture->pixel(x, y);
                    ASSERT_TRUE(pixel == qRgb(255, 255, 255) || pixel == qRgb(0, 0, 0))
                        << "not black on white: " << ColorText(pixel).toStdString();
                }
            const auto ink = InkOf(*picture, inside, IsDark);
            ASSERT_FALSE(ink.empty());
            const QRect bounds = BoundsOf(ink);
            // The left margin against the right one, where 23 is the last column inside. Ink from
            // 7 to 15 has margins 7 and 8 and passes.
            EXPECT_LE(std::abs(bounds.left() - (23 - bounds.right())), 1) << "not centred across";
            EXPECT_LE(std::abs(bounds.top() - (19 - bounds.bottom())), 1) << "not centred down";
        }
        // Row and column headings of one rank read alike.
        EXPECT_EQ(InkOf(*picture, top, IsDark), InkOf(*picture, left, IsDark));
        // Normalised, because letters of different width are centred at different offsets and only
        // their shape should tell them apart.
        letters.insert(Normalised(InkOf(*picture, top, IsDark)));
    }
    EXPECT_EQ(letters.size(), 13u) << "two ranks carry the same heading";
}

// Looks for lines that are black from edge to edge, so letters and crossing lines do not count.
// Comparing the full lists proves the line width too: a line two pixels wide at 25 would add 26 to
// the columns found.
TEST_F(OddsTablePicture, HasOnePixelBlackGridLinesEveryCellAndAtTheEdges)
{
    ASSERT_EQ(picture->size(), QSize(351, 295));
    std::vector<int> columns;
    for (int x = 0; x < picture->width(); ++x) {
        bool black = true;
        for (int y = 0; y < picture->height() && black; ++y)
            black = picture->pixel(x, y) == qRgb(0, 0, 0);
        if (black)
            columns.push_back(x);
    }
    std::vector<int> rows;
    for (int y = 0; y < picture->height(); ++y) {
        bool black = true;
        for (int x = 0; x < picture->width() && black; ++x)
            black = picture->pixel(x, y) == qRgb(0, 0, 0);
        if (black)
            rows.push_back(y);
    }
    std::vector<int> expectedColumns;
    // From 0 to 350 in steps of 25 gives 15 lines, one before each of the 14 cells and one to
    // close the last.
    for (int x = 0; x <= 350; x += 25)
        expectedColumns.push_back(x);
    std::vector<int> expectedRows;
    for (int y = 0; y <= 294; y += 21)
        expectedRows.push_back(y);
    EXPECT_EQ(columns, expectedColumns);
    EXPECT_EQ(rows, expectedRows);
}

// --- the window -----------------------------------------------------------

class TableFormTest : public ::testing::Test {
protected:
    // A new form for each test, so a position remembered by one window cannot reach the next test.
    void SetUp() override { form = std::make_unique<OddsTableWindow>(); }
    void TearDown() override { form.reset(); }

    std::unique_ptr<OddsTableWindow> form;
};

TEST_F(TableFormTest, IsAFixedWindowWithTheCloseButtonOnlyAndThePictureAsClientArea)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("TableForm"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Preflop Odds Table"));
    EXPECT_TRUE(form->isWindow());
    EXPECT_FALSE(form->isModal());

    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);

    ASSERT_NE(form->Ui().picture, nullptr);
    EXPECT_EQ(form->findChild<PictureView *>(QStringLiteral("Image1")), form->Ui().picture);
    EXPECT_EQ(form->Ui().picture->geometry(), QRect(0, 0, 351, 295));
    EXPECT_EQ(form->Ui().picture->Picture(), DrawOddsTablePicture());

    // Shown twice because the fixed size must survive closing and reopening. The fixture still
    // owns the form after close(), so closing has to hide it and not delete it.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        form->showTable();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_EQ(form->size(), QSize(351, 295));
        EXPECT_EQ(form->minimumSize(), QSize(351, 295)) << "the user can shrink it";
        EXPECT_EQ(form->maximumSize(), QSize(351, 295)) << "the user can enlarge it";
        form->close();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(TableFormTest, FirstShowingCentresItOnTheScreenAndLaterOnesLeaveItWhereItWas)
{
    form->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The available area leaves out task bars, and the centre compared with it is that of the
    // frame, title bar included. The tolerance of 2 covers rounding when sizes are halved.
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    const QPoint centre = form->frameGeometry().center();
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2)
        << "centre " << centre.x() << "," << centre.y() << " on a screen centred at "
        << screenCentre.x() << "," << screenCentre.y();

    form->move(form->pos() + QPoint(-120, 30));
    // Read back after the move and not computed, so the test compares with the place the window
    // really took.
    const QPoint left = form->pos();
    form->close();
    form->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->pos(), left);
}

TEST_F(TableFormTest, OddsTableTwiceGivesOneWindowInFront)
{
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    other.resize(200, 100);

    // Counts the table windows among all top-level widgets, hidden ones included. The fixture's
    // form is therefore already in the count taken before the first showing.
    auto tableForms = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<OddsTableWindow *>(widget) != nullptr;
        return count;
    };
    const int before = tableForms();

    form->showTable();
    // Each window must really be active before the next step. Without these waits the last check
    // could pass although showTable() had not brought the form forward.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    form->showTable();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get())) << "not brought to the front";
    EXPECT_EQ(QApplication::activeWindow(), form.get());
    EXPECT_EQ(tableForms(), before);
    EXPECT_TRUE(other.isVisible());
}

TEST_F(TableFormTest, DraggingThePictureMovesTheWindowAndItReopensThere)
{
    form->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QPoint start = form->pos();

    // Through the window system, as the user's mouse comes; its places are on
    // the screen, and the picture moves away under it.
    QWindow *window = form->windowHandle();
    const QPoint pressed = window->mapToGlobal(QPoint(100, 100));
    // Converts at the moment of each call, after earlier moves have shifted the window. The first
    // move lands at local 120,105. Once the window has followed by 20,5, the global point 40,10
    // from the press is again local 120,105. Fixed local points would describe a different path on
    // the screen.
    auto at = [window](QPoint global) { return window->mapFromGlobal(global); };

    QTest::mousePress(window, Qt::LeftButton, {}, at(pressed));
    QTest::mouseMove(window, at(pressed + QPoint(20, 5)));
    QTest::mouseMove(window, at(pressed + QPoint(40, 10)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(pressed + QPoint(40, 10)));
    EXPECT_EQ(form->pos(), start + QPoint(40, 10));

    // A plain click does not move it.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(form->pos(), start + QPoint(40, 10));

    form->close();
    form->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->pos(), start + QPoint(40, 10));
}

// Covers a move with the right button held and also one after its release, so that the press
// leaves no drag pending.
TEST_F(TableFormTest, OnlyTheLeftButtonDrags)
{
    form->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QPoint start = form->pos();

    QWindow *window = form->windowHandle();
    QTest::mousePress(window, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(window, QPoint(140, 110));
    QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(140, 110));
    QTest::mouseMove(window, QPoint(60, 60));
    EXPECT_EQ(form->pos(), start);
}

// --- the cells' tooltips --------------------------------------------------

// The tooltip the picture shows for a point of it, asked as the window
// system asks; empty when it shows none.
QString ToolTipAt(OddsTableWindow &form, QPoint point)
{
    // An old tooltip has to be gone first. Otherwise its text would be returned for a point that
    // shows none.
    QToolTip::hideText();
    // A hidden tooltip lingers for a moment before it goes.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        ADD_FAILURE() << "the last tooltip does not go away";
    QWidget *picture = form.Ui().picture;
    QHelpEvent help(QEvent::ToolTip, point, picture->mapToGlobal(point));
    // Sent directly and handled before the call returns, so the tooltip's state can be read on the
    // next line without waiting for the hover delay.
    QApplication::sendEvent(picture, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The figure a tooltip gives against more than one hand: the table's, to
// a tenth of a percent.
QString SampledPercent(const char *kind, int opponents)
{
    // The equity is a fraction, so 0.5 would read "50.0 %". The kind must parse and have a figure
    // for that number of opponents, as neither result is checked here.
    return QString::number(100 * KindEquity(*HandKind::Parse(kind), opponents).value(), 'f', 1)
        + QStringLiteral(" %");
}

TEST_F(TableFormTest, EachHandCellsTooltipGivesItsKindGroupAndEquity)
{
    form->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    struct Case {
        const char *kind;
        char row;
        char column;
        const char *heading;
        const char *againstOne; // the published figure
    };
    const Case cases[] = {
        {"AA", 'A', 'A', "AA, group 1", "85.20 %"},
        {"KK", 'K', 'K', "KK, group 1", "82.40 %"},
        {"AKs", 'A', 'K', "AKs, group 1", "67.04 %"},
        {"72o", '2', '7', "72o, no group", "34.58 %"},
        {"32o", '2', '3', "32o, no group", "32.30 %"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The figure against one hand has two decimals and is given literally, while the others
        // have one and are looked up. All arguments are filled in by one call, so the percent
        // signs in them are not taken for placeholders.
        const QString expected = QStringLiteral("%1\nEquity against random hands:\n1 hand: %2\n2 hands: %3\n"
                                                "5 hands: %4\n9 hands: %5")
                                     .arg(QLatin1String(c.heading), QLatin1String(c.againstOne),
                                          SampledPercent(c.kind, 2), SampledPercent(c.kind, 5),
                                          SampledPercent(c.kind, 9));
        // The kind's letters do not give the cell order: 72o is in row 2, column 7, left of the
        // diagonal.
        const QRect inside = Inside(CellOf(c.row), CellOf(c.column));
        // Anywhere over the cell, its left and top grid lines included.
        for (const QPoint &point : {inside.center(), inside.topLeft() - QPoint(1, 1), inside.bottomRight()}) {
            EXPECT_EQ(ToolTipAt(*form, point).toStdString(), expected.toStdString())
                << "at " << point.x() << "," << point.y();
        }
    }
}

TEST_F(TableFormTest, EquityFallsWithEveryOpponentInEachTooltip)
{
    form->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The points hold the column as x and the row as y, hence the swap in the call to Inside().
    // The second is column 2, row 7, which is seven-two suited.
    for (const QPoint &cell : {QPoint(CellOf('A'), CellOf('A')), QPoint(CellOf('2'), CellOf('7'))}) {
        const QStringList lines = ToolTipAt(*form, Inside(cell.y(), cell.x()).center()).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('|')).toStdString();
        // Above any percentage, so the first figure passes and each later one must be strictly
        // lower than the one before.
        double previous = 101;
        for (int line = 2; line < 6; ++line) {
            // Takes what follows the colon: "1 hand: 85.20 %" becomes "85.20". The opponent count
            // before the colon must not reach the number.
            const QString figure = lines[line].section(QLatin1Char(':'), 1).remove(QLatin1Char('%')).trimmed();
            bool number = false;
            const double percent = figure.toDouble(&number);
            ASSERT_TRUE(number) << lines[line].toStdString();
            EXPECT_LT(percent, previous) << lines[line].toStdString();
            previous = percent;
        }
    }
}

TEST_F(TableFormTest, HeadingsAndTheCornerHaveNoTooltip)
{
    form->showTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Shows first that a hand cell does give a tooltip. Without this the empty results below would
    // prove nothing.
    ASSERT_FALSE(ToolTipAt(*form, Inside(1, 1).center()).isEmpty());
    for (const QRect &heading : {Inside(0, 0), Inside(0, CellOf('K')), Inside(CellOf('7'), 0)}) {
        EXPECT_EQ(ToolTipAt(*form, heading.center()), QString())
            << "at " << heading.center().x() << "," << heading.center().y();
    }
}

// --- cells found from the screen pixels at any density --------------------

// Where each cell begins in the drawn picture's own pixels, read from its
// grid lines (lines of black across the whole picture): one entry per
// pixel along the axis, the cell drawn there.
std::vector<int> CellsAlong(const QImage &picture, bool across)
{
    const int length = across ? picture.width() : picture.height();
    const int breadth = across ? picture.height() : picture.width();
    std::vector<int> cells;
    // Starts before the first cell, so the grid line at pixel 0 opens cell 0.
    int cell = -1;
    bool lastBlack = false;
    for (int at = 0; at < length; ++at) {
        bool black = true;
        for (int other = 0; other < breadth && black; ++other)
            black = (across ? picture.pixel(at, other) : picture.pixel(other, at)) == qRgb(0, 0, 0);
        // Counts only the change to black, since a line can be several pixels thick at higher
        // densities and must open one cell, not several.
        if (black && !lastBlack)
            ++cell; // a grid line opens the next cell
        lastBlack = black;
        // At density 1, pixels 0 to 24 are cell 0 and 325 to 349 are cell 13. The line at 350
        // would open a cell 14 and is held at 13.
        cells.push_back(std::min(cell, 13)); // the closing line is the last cell's
    }
    return cells;
}

class CellUnderThePointer : public ::testing::TestWithParam<qreal> {};

// Takes the drawn grid lines as the truth and asks the hit test about each pixel along both axes.
// At fractional densities the lines fall on rounded pixels, so a hit test that merely divided by
// the cell size could name the neighbour near a line.
TEST_P(CellUnderThePointer, IsTheCellDrawnUnderItsScreenPixel)
{
    const qreal ratio = GetParam();
    const QImage picture = DrawOddsTablePicture(ratio);
    const std::vector<int> columns = CellsAlong(picture, true);
    const std::vector<int> rows = CellsAlong(picture, false);
    ASSERT_EQ(columns.back(), 13);
    ASSERT_EQ(rows.back(), 13);
    // Across the middle of the heading row, down the middle of the heading
    // column, at the middle of each screen pixel.
    const qreal middle = 10;
    for (int pixel = 0; pixel < int(columns.size()); ++pixel) {
        // Adding 0.5 aims at the middle of the screen pixel, and the division turns it into
        // logical units: at density 2, pixel 51 becomes 25.75.
        const auto cell = OddsTableCellAt(QPointF((pixel + 0.5) / ratio, middle), ratio);
        ASSERT_TRUE(cell) << "pixel " << pixel;
        ASSERT_EQ(cell->column, columns[std::size_t(pixel)]) << "pixel " << pixel;
        ASSERT_EQ(cell->row, 0);
        ASSERT_TRUE(OddsTableCellRect(*cell, ratio).contains(QPointF((pixel + 0.5) / ratio, middle)))
            << "pixel " << pixel << " lies outside its cell's place";
    }
    for (int pixel = 0; pixel < int(rows.size()); ++pixel) {
        const auto cell = OddsTableCellAt(QPointF(middle, (pixel + 0.5) / ratio), ratio);
        ASSERT_TRUE(cell) << "pixel " << pixel;
        ASSERT_EQ(cell->row, rows[std::size_t(pixel)]) << "pixel " << pixel;
    }
    // Off the picture on every side.
    const QSizeF size = QSizeF(picture.size()) / ratio;
    // The far edges are exclusive. At density 1 the last pixel's middle is 350.5, and 351 is
    // already off the picture.
    for (const QPointF &off : {QPointF(-0.5, 10), QPointF(10, -0.5), QPointF(size.width(), 10),
                               QPointF(10, size.height())})
        EXPECT_FALSE(OddsTableCellAt(off, ratio)) << off.x() << "," << off.y();
}

// Names are the density times 100, such as x125, because a test name cannot contain a decimal
// point.
INSTANTIATE_TEST_SUITE_P(Densities, CellUnderThePointer, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 3.0),
                         [](const auto &info) { return "x" + std::to_string(int(info.param * 100)); });

TEST(OddsTableKind, HandCellsStandForTheirKindsAndHeadingsForNone)
{
    // Cells are given as row, then column. Swapping the two turns suited into offsuit, which the
    // first two checks tell apart.
    EXPECT_EQ(OddsTableKindOf({CellOf('A'), CellOf('K')}), HandKind::Parse("AKs"));
    EXPECT_EQ(OddsTableKindOf({CellOf('K'), CellOf('A')}), HandKind::Parse("AKo"));
    EXPECT_EQ(OddsTableKindOf({CellOf('2'), CellOf('2')}), HandKind::Parse("22"));
    // (The picture tests' fixture above takes the plain name.)
    using Cell = tarvik::OddsTableCell;
    for (const Cell heading : {Cell{0, 0}, Cell{0, 5}, Cell{5, 0}})
        EXPECT_FALSE(OddsTableKindOf(heading)) << heading.row << "," << heading.column;
}

} // namespace
} // namespace tarvik
