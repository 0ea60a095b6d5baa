#include "forms/OddsTablePicture.h"
#include "forms/OddsTableWindow.h"
#include "platform/PictureView.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/Ranks.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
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

constexpr int kCellWidth = 25;
constexpr int kCellHeight = 21;
const std::string kRanks = "AKQJT98765432";

// Row and column 1 to 13 of a rank letter.
int CellOf(char rank)
{
    return int(kRanks.find(rank)) + 1;
}

// The inside of a cell, without its grid lines.
QRect Inside(int row, int column)
{
    return QRect(column * kCellWidth + 1, row * kCellHeight + 1, 24, 20);
}

// The group of the hand a cell stands for, asked of the scoring itself: the
// pair on the diagonal, suited to the right of it, offsuit to the left.
int ScoredGroup(int row, int column)
{
    const PlayingCard first{ValueOfRankIndex(row - 1), Spades};
    const PlayingCard second{ValueOfRankIndex(column - 1), column > row ? Spades : Hearts};
    return *BuiltInCharts::HandGroups().PureAnswer(Combo::Of(first, second));
}

bool IsWhite(QRgb pixel)
{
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
    std::vector<QPoint> ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (isInk(picture.pixel(x, y)))
                ink.push_back(QPoint(x, y) - inside.topLeft());
    return ink;
}

QRect BoundsOf(const std::vector<QPoint> &ink)
{
    QRect bounds;
    for (const QPoint &point : ink)
        bounds |= QRect(point, QSize(1, 1));
    return bounds;
}

std::vector<std::pair<int, int>> Normalised(std::vector<QPoint> ink)
{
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

class OddsTablePicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { picture = new QImage(DrawOddsTablePicture()); }
    static void TearDownTestSuite()
    {
        delete picture;
        picture = nullptr;
    }
    static QImage *picture;
};
QImage *OddsTablePicture::picture = nullptr;

// --- every one of the 169 hand cells -------------------------------------

class OddsTableCell : public OddsTablePicture,
                      public ::testing::WithParamInterface<std::tuple<int, int>> {};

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
    if (group == 0) {
        EXPECT_TRUE(white.empty()) << "a cell of no group carries no digit";
        return;
    }
    ASSERT_FALSE(white.empty()) << "no white digit for group " << group;
    const QRect bounds = BoundsOf(white);
    // Four clear pixels between the digit and the right-hand grid line.
    EXPECT_EQ(bounds.right(), 24 - 1 - 4);
    // Centred vertically, within a pixel.
    const int above = bounds.top();
    const int below = 20 - 1 - bounds.bottom();
    EXPECT_LE(std::abs(above - below), 1) << "above " << above << ", below " << below;
}

std::string CellName(const ::testing::TestParamInfo<std::tuple<int, int>> &info)
{
    const auto [row, column] = info.param;
    std::string name = "row_";
    name += kRanks[std::size_t(row - 1)];
    name += "_col_";
    name += kRanks[std::size_t(column - 1)];
    return name;
}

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
        EXPECT_EQ(picture->pixel(inside.topLeft() + QPoint(2, 10)), c.fill);
        const auto ink = InkOf(*picture, inside, IsWhite);
        if (c.digitOfGroup == 0) {
            EXPECT_TRUE(ink.empty());
            continue;
        }
        const auto [refRow, refColumn] = reference.at(c.digitOfGroup);
        EXPECT_EQ(ink, InkOf(*picture, Inside(CellOf(refRow), CellOf(refColumn)), IsWhite));
    }
}

TEST_F(OddsTablePicture, EachGroupHasItsOwnDigit)
{
    std::map<int, std::vector<std::pair<int, int>>> shapeOfGroup;
    for (int row = 1; row <= 13; ++row)
        for (int column = 1; column <= 13; ++column) {
            const int group = ScoredGroup(row, column);
            if (group == 0)
                continue;
            const auto shape = Normalised(InkOf(*picture, Inside(row, column), IsWhite));
            const auto [it, fresh] = shapeOfGroup.emplace(group, shape);
            EXPECT_EQ(it->second, shape) << "cell " << kRanks[std::size_t(row - 1)]
                                         << kRanks[std::size_t(column - 1)] << " of group " << group
                                         << " differs from another of its group";
        }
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
                    const QRgb pixel = picture->pixel(x, y);
                    ASSERT_TRUE(pixel == qRgb(255, 255, 255) || pixel == qRgb(0, 0, 0))
                        << "not black on white: " << ColorText(pixel).toStdString();
                }
            const auto ink = InkOf(*picture, inside, IsDark);
            ASSERT_FALSE(ink.empty());
            const QRect bounds = BoundsOf(ink);
            EXPECT_LE(std::abs(bounds.left() - (23 - bounds.right())), 1) << "not centred across";
            EXPECT_LE(std::abs(bounds.top() - (19 - bounds.bottom())), 1) << "not centred down";
        }
        // Row and column headings of one rank read alike.
        EXPECT_EQ(InkOf(*picture, top, IsDark), InkOf(*picture, left, IsDark));
        letters.insert(Normalised(InkOf(*picture, top, IsDark)));
    }
    EXPECT_EQ(letters.size(), 13u) << "two ranks carry the same heading";
}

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
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    const QPoint centre = form->frameGeometry().center();
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2)
        << "centre " << centre.x() << "," << centre.y() << " on a screen centred at "
        << screenCentre.x() << "," << screenCentre.y();

    form->move(form->pos() + QPoint(-120, 30));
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

    auto tableForms = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<OddsTableWindow *>(widget) != nullptr;
        return count;
    };
    const int before = tableForms();

    form->showTable();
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

} // namespace
} // namespace tarvik
