/*
 * Presents the hands grid to assistive technology as a 13 by 13 table. Install registers Create
 * with Qt, which calls it when an object needs an accessible interface. Names, descriptions and
 * rectangles are read from the grid at each request, so no copy of the cells has to be kept in
 * step with SetCells.
 */
#include "forms/HandAccuracyGridAccessible.h"

#include "forms/HandAccuracyGrid.h"
#include "forms/KindEquityText.h"
#include "trainer/Ranks.h"

#include <QCoreApplication>

#include <cmath>

namespace tarvik {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("HandAccuracyGridAccessible", text);
}

QAccessibleInterface *Create(const QString &key, QObject *object)
{
    // Qt passes a class name as the key. Null for other classes lets Qt go on looking for a
    // factory that knows them.
    if (key != QLatin1String(HandAccuracyGrid::staticMetaObject.className()))
        return nullptr;
    auto *grid = qobject_cast<HandAccuracyGrid *>(object);
    // Qt's accessibility cache takes ownership of the new interface.
    return grid ? new HandAccuracyGridAccessible(grid) : nullptr;
}

QString RankHeading(int index)
{
    return QString(QChar(RankLetter(ValueOfRankIndex(index))));
}

QString DueText(double days)
{
    if (days <= 0)
        return Tr("due now");
    if (days < 1)
        return Tr("due today");
    // At least 1 day remains here, so rounding cannot give 0: 1.3 days becomes "due tomorrow" and
    // 1.5 "due in 2 days".
    const long whole = std::lround(days);
    return whole == 1 ? Tr("due tomorrow") : Tr("due in %1 days").arg(whole);
}

} // namespace

HandAccuracyGridAccessible::HandAccuracyGridAccessible(HandAccuracyGrid *grid)
    : GridTableAccessible(grid, 13, 13)
{
}

void HandAccuracyGridAccessible::Install()
{
    // The initialiser of a local static runs once, so further grids do not add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
}

const HandAccuracyGrid &HandAccuracyGridAccessible::Grid() const
{
    // The cast holds because the constructor accepts no other kind of widget.
    return *static_cast<const HandAccuracyGrid *>(widget());
}

QString HandAccuracyGridAccessible::CellName(int row, int column) const
{
    const HandCell &cell = Grid().Cell(row, column);
    // The kind from its place, should the cell have been left empty.
    const QString kind = cell.kind.isEmpty() ? QString::fromStdString(HandKind::AtCell(row, column).Text()) : cell.kind;
    QStringList parts;
    if (cell.answers > 0) {
        parts << (cell.answers == 1 ? Tr("1 answer") : Tr("%1 answers").arg(cell.answers));
        if (cell.accuracy)
            parts << Tr("%1 % right").arg(std::lround(100 * *cell.accuracy));
    } else {
        parts << Tr("never answered");
    }
    // Independent of the answer count: a kind called "never answered" can still carry a due time.
    if (cell.dueInDays)
        parts << DueText(*cell.dueInDays);
    return Tr("%1: %2").arg(kind, parts.join(QStringLiteral(", ")));
}

QString HandAccuracyGridAccessible::CellDescription(int row, int column) const
{
    // The index must be formed as the grid forms it, row by row, or the details would belong to
    // another kind.
    return Grid().ToolTip(13 * row + column);
}

QRect HandAccuracyGridAccessible::CellRect(int row, int column) const
{
    return Grid().CellRect(row, column);
}

QString HandAccuracyGridAccessible::RowHeading(int row) const
{
    return RankHeading(row);
}

QString HandAccuracyGridAccessible::ColumnHeading(int column) const
{
    return RankHeading(column);
}

} // namespace tarvik
