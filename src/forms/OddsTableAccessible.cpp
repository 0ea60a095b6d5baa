/*
 * Presents the odds table's picture to Qt's accessibility as a grid of 13 by 13 cells. Install
 * registers a factory, which makes this interface only for the picture of an OddsTableWindow.
 * Texts come from the hand kind at a cell, rectangles from the geometry the picture is drawn with.
 */
#include "forms/OddsTableAccessible.h"

#include "forms/KindEquityText.h"
#include "forms/OddsTablePicture.h"
#include "forms/OddsTableWindow.h"
#include "platform/PictureView.h"
#include "trainer/Ranks.h"

#include <QCoreApplication>

namespace tarvik {

namespace {

// Null lets Qt go on to other factories, so a PictureView elsewhere keeps its usual interface.
QAccessibleInterface *Create(const QString &key, QObject *object)
{
    if (key != QLatin1String(PictureView::staticMetaObject.className()))
        return nullptr;
    auto *picture = qobject_cast<PictureView *>(object);
    auto *window = picture ? qobject_cast<OddsTableWindow *>(picture->parentWidget()) : nullptr;
    return window && window->Ui().picture == picture ? new OddsTableAccessible(picture) : nullptr;
}

QString RankHeading(int index)
{
    return QString(QChar(RankLetter(ValueOfRankIndex(index))));
}

} // namespace

OddsTableAccessible::OddsTableAccessible(PictureView *picture)
    : GridTableAccessible(picture, 13, 13)
{
}

void OddsTableAccessible::Install()
{
    // A local static is initialised once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
}

QString OddsTableAccessible::CellName(int row, int column) const
{
    const HandKind kind = HandKind::AtCell(row, column);
    return QCoreApplication::translate("OddsTableAccessible", "%1, %2")
        .arg(OddsTableWindow::CellHeading(kind), KindEquityText::Short(kind));
}

QString OddsTableAccessible::CellDescription(int row, int column) const
{
    return KindEquityText::AgainstRandomHands(HandKind::AtCell(row, column));
}

// Uses the ratio of the picture itself, since cell edges were rounded for it. At 1.5, column 1
// starts at device pixel 38, or 25.33; aligning outwards gives 25, so no part of the cell is cut
// off.
QRect OddsTableAccessible::PictureCellRect(int row, int column) const
{
    const auto *picture = static_cast<const PictureView *>(widget());
    return OddsTableCellRect({row, column}, picture->Picture().devicePixelRatio()).toAlignedRect();
}

// Grid cell (0, 1) is picture cell (1, 2), past the headings.
QRect OddsTableAccessible::CellRect(int row, int column) const
{
    return PictureCellRect(row + 1, column + 1);
}

QString OddsTableAccessible::RowHeading(int row) const
{
    return RankHeading(row);
}

QString OddsTableAccessible::ColumnHeading(int column) const
{
    return RankHeading(column);
}

QRect OddsTableAccessible::RowHeadingRect(int row) const
{
    return PictureCellRect(row + 1, 0);
}

QRect OddsTableAccessible::ColumnHeadingRect(int column) const
{
    return PictureCellRect(0, column + 1);
}

} // namespace tarvik
