/*
 * Paints the hand kinds as a fixed grid of square cells and shows a tooltip for the cell under the
 * mouse. SetCells replaces the whole array and asks for a repaint, and paintEvent draws from that
 * array alone. One index, 13 * row + column, links the stored cells, the hand kinds, CellAt and
 * ToolTip. CellRect and CellAt must agree on the geometry, or tooltips would name a different cell
 * from the one painted.
 */
#include "forms/HandAccuracyGrid.h"

#include "forms/HandAccuracyGridAccessible.h"
#include "forms/KindEquityText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// Stops of the cividis scale at 0, 0.25, 0.5, 0.75 and 1.
constexpr std::array<QRgb, 5> kScale = {0xFF00224E, 0xFF35456C, 0xFF7C7B78, 0xFFBCAF6F, 0xFFFEE838};

int Mix(int a, int b, double t)
{
    return int(std::lround(a + (b - a) * t));
}

} // namespace

QColor AccuracyColor(double accuracy)
{
    // The position runs from 0 to 4 over the five stops. Accuracy 0.6 gives 2.4, so the colour
    // lies 0.4 of the way from stop 2 to stop 3: red goes from 124 towards 188 and becomes 150.
    const double position = std::clamp(accuracy, 0.0, 1.0) * double(kScale.size() - 1);
    const auto low = std::size_t(std::floor(position));
    // At accuracy 1 the lower stop is already the last; without the limit the index would be 5,
    // past the end.
    const std::size_t high = std::min(low + 1, kScale.size() - 1);
    const double t = position - double(low);
    const QColor a(kScale[low]);
    const QColor b(kScale[high]);
    return QColor(Mix(a.red(), b.red(), t), Mix(a.green(), b.green(), t), Mix(a.blue(), b.blue(), t));
}

HandAccuracyGrid::HandAccuracyGrid(QWidget *parent)
    : QWidget(parent)
{
    // Registered before a screen reader can ask for this widget's interface; later grids repeat
    // the call without effect.
    HandAccuracyGridAccessible::Install();
    setMouseTracking(true);
    // Keeps layouts at sizeHint(), since the cells do not scale with the widget.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HandAccuracyGrid::SetCells(const std::array<HandCell, 169> &cells)
{
    m_cells = cells;
    update();
}

QSize HandAccuracyGrid::sizeHint() const
{
    // The extra pixel, 521 in all, holds the right and bottom border of the last cells: drawRect
    // puts these lines one pixel beyond the rectangle.
    return QSize(13 * CellSize + 1, 13 * CellSize + 1);
}

QRect HandAccuracyGrid::CellRect(int row, int column) const
{
    return QRect(column * CellSize, row * CellSize, CellSize, CellSize);
}

// The index must lie in 0 to 168, as it is not checked here; event() sorts out CellAt's -1
// beforehand.
QString HandAccuracyGrid::ToolTip(int index) const
{
    // The grid's cells are in the hand kinds' order.
    return m_cells[std::size_t(index)].toolTip + QLatin1Char('\n') + KindEquityText::AgainstOneHand(HandKind(index));
}

int HandAccuracyGrid::CellAt(QPoint point) const
{
    // Tested before dividing, because integer division rounds towards zero: x = -5 would otherwise
    // count as column 0.
    if (point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / CellSize;
    const int row = point.y() / CellSize;
    // Also rejects the closing border line, as 520 / 40 is 13. A point at (85, 130) is column 2,
    // row 3, and so index 41.
    if (column >= 13 || row >= 13)
        return -1;
    return 13 * row + column;
}

void HandAccuracyGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont kindFont = font();
    kindFont.setPixelSize(13);
    kindFont.setBold(true);
    QFont groupFont = font();
    groupFont.setPixelSize(10);

    for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < 13; ++column) {
            const HandCell &cell = Cell(row, column);
            const QRect rect = CellRect(row, column);
            // A kind without an accuracy gets its own grey, so that it is not mistaken for one
            // answered with none right.
            const QColor fill = cell.accuracy ? AccuracyColor(*cell.accuracy) : QColor(NeverAnsweredColor);
            painter.fillRect(rect, fill);
            painter.setPen(QColor(0x80, 0x80, 0x80));
            painter.drawRect(rect);
            // Dark text on the light end of the scale, light text on the dark end.
            painter.setPen(fill.lightness() > 115 ? Qt::black : Qt::white);
            painter.setFont(kindFont);
            painter.drawText(rect.adjusted(0, 3, 0, -CellSize / 2), Qt::AlignCenter, cell.kind);
            painter.setFont(groupFont);
            if (cell.answer.isEmpty()) {
                painter.drawText(rect.adjusted(0, CellSize / 2, 0, -3), Qt::AlignCenter,
                                 cell.group > 0 ? QString::number(cell.group) : QStringLiteral("–"));
            } else {
                // The area stops above the strip and is 36 pixels wide, 40 less 2 on each side; a
                // longer answer is cut with an ellipsis.
                const QRect below = rect.adjusted(2, CellSize / 2 - 2, -2, -StripHeight - 1);
                painter.drawText(below, Qt::AlignCenter,
                                 QFontMetrics(groupFont).elidedText(cell.answer, Qt::ElideRight, below.width()));
            }
            paintShares(painter, rect, cell.shares);
        }
    }
}

void HandAccuracyGrid::paintShares(QPainter &painter, const QRect &cell,
                                   const std::vector<std::pair<QColor, double>> &shares)
{
    // Inside the cell's border, so that the accuracy still frames it.
    const QRectF strip(cell.left() + 1, cell.bottom() - StripHeight, cell.width() - 1, StripHeight);
    double left = strip.left();
    for (const auto &[colour, share] : shares) {
        if (share <= 0)
            continue;
        // Limited to the room left, so that shares adding up to more than 1 do not spill into the
        // next cell. On the strip's 39 pixels, shares of 0.25 and 0.75 take 9.75 and 29.25; a sum
        // below 1 leaves the accuracy colour showing at the right.
        const double width = std::min(strip.width() * share, strip.right() - left);
        painter.fillRect(QRectF(left, strip.top(), width, strip.height()), colour);
        left += width;
    }
}

bool HandAccuracyGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = CellAt(help->pos());
        // The cell's rectangle makes Qt hide the tip once the mouse leaves the cell, so a
        // neighbour does not keep showing the old text.
        if (index >= 0)
            QToolTip::showText(help->globalPos(), ToolTip(index), this, CellRect(index / 13, index % 13));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace tarvik
