/*
 * Presents a grid to assistive technology as a list with one item per data row that has text.
 * Install registers Create with Qt, which calls it when an interface for an object is wanted. The
 * list keeps no copy of the texts: its queries rescan the grid through ListedRows, so indices
 * follow the present contents. Row interfaces are made on demand in child and kept by grid row in
 * m_rowIds, from where indexOfChild recognises them again.
 */
#include "platform/StringGridAccessible.h"

#include "platform/StringGrid.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tarvik {

namespace {

// One data row of the grid, read as a line of text.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(StringGrid *grid, int row) : m_grid(grid), m_row(row) {}

    // The interface may outlast what it describes: the QPointer turns null when the grid is
    // destroyed, and the row is gone once RowCount has shrunk to m_row or less.
    bool isValid() const override { return m_grid && m_row < m_grid->RowCount(); }
    // A row has no QObject of its own, so Qt cannot find its interface through one; child
    // registers it explicitly instead.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_grid ? m_grid->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !m_grid)
            return {};
        return m_grid->AccessibleRowText(m_row);
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Joining the first and last cells' rectangles spans the whole row, title columns and grid
        // lines between included. The result is in screen coordinates, as Qt expects.
        const QRect row = m_grid->CellRect(0, m_row).united(m_grid->CellRect(m_grid->ColCount() - 1, m_row));
        return QRect(m_grid->mapToGlobal(row.topLeft()), row.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        if (!m_grid || !m_grid->isVisible())
            state.invisible = true;
        return state;
    }

private:
    QPointer<StringGrid> m_grid;
    int m_row;
};

QAccessibleInterface *Create(const QString &key, QObject *object)
{
    // Qt tries the object's class name and then those of its base classes. Null leaves the object
    // to other factories.
    if (key != QLatin1String(StringGrid::staticMetaObject.className()))
        return nullptr;
    auto *grid = qobject_cast<StringGrid *>(object);
    return grid ? new StringGridAccessible(grid) : nullptr;
}

} // namespace

StringGridAccessible::StringGridAccessible(StringGrid *grid)
    : QAccessibleWidget(grid, QAccessible::List)
{
}

StringGridAccessible::~StringGridAccessible()
{
    // The rows are registered by id, so they must be released by id as well.
    for (const auto &[row, id] : m_rowIds)
        QAccessible::deleteAccessibleInterface(id);
}

void StringGridAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
}

StringGrid *StringGridAccessible::Grid() const
{
    return static_cast<StringGrid *>(widget());
}

std::vector<int> StringGridAccessible::ListedRows() const
{
    std::vector<int> rows;
    // Starting at FixedRows leaves the title rows out. With FixedRows 1, RowCount 5 and text in
    // rows 1 and 3 only, the result is 1, 3.
    for (int row = Grid()->FixedRows(); row < Grid()->RowCount(); ++row) {
        if (!Grid()->AccessibleRowText(row).isEmpty())
            rows.push_back(row);
    }
    return rows;
}

QString StringGridAccessible::text(QAccessible::Text t) const
{
    // A description set on the widget wins; the joined lines only stand in for an empty one.
    if (t == QAccessible::Description && Grid()->accessibleDescription().isEmpty()) {
        QStringList lines;
        for (int row : ListedRows())
            lines.append(Grid()->AccessibleRowText(row));
        return lines.join(QLatin1Char('\n'));
    }
    return QAccessibleWidget::text(t);
}

int StringGridAccessible::childCount() const
{
    return int(ListedRows().size());
}

QAccessibleInterface *StringGridAccessible::child(int index) const
{
    const std::vector<int> rows = ListedRows();
    if (index < 0 || index >= int(rows.size()))
        return nullptr;
    const int row = rows[std::size_t(index)];
    // Looked up by grid row because indices shift. With rows 1 and 3 listed, row 3 is index 1;
    // once row 2 gets text it is index 2, yet keeps its interface and id.
    auto found = m_rowIds.find(row);
    if (found == m_rowIds.end()) {
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(new RowAccessible(Grid(), row));
        found = m_rowIds.emplace(row, id).first;
    }
    return QAccessible::accessibleInterface(found->second);
}

int StringGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const std::vector<int> rows = ListedRows();
    for (int index = 0; index < int(rows.size()); ++index) {
        const auto found = m_rowIds.find(rows[std::size_t(index)]);
        // A row that child was never asked for has no id and cannot match, so nothing is created
        // here. A row that has lost its text is no longer listed and gives -1.
        if (found != m_rowIds.end() && QAccessible::accessibleInterface(found->second) == child)
            return index;
    }
    return -1;
}

QAccessibleInterface *StringGridAccessible::childAt(int x, int y) const
{
    for (int index = 0; index < childCount(); ++index) {
        QAccessibleInterface *row = child(index);
        // Both the point and the row's rectangle are in screen coordinates.
        if (row && row->rect().contains(x, y))
            return row;
    }
    return nullptr;
}

} // namespace tarvik
