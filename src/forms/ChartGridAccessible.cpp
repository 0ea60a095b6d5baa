/*
 * Presents the chart grid to Qt's accessibility as a list whose items are the cells, though the
 * cells are not widgets. Qt asks the factory for an interface when it meets a grid; the grid's
 * interface then makes a cell's interface on first request and keeps its id. A cell holds just the
 * grid and its kind's id, which is also its index in the list, and reads names, state and position
 * from the grid at each call. Install has to run before a grid's interface is first asked for, as
 * Qt caches the one it got.
 */
#include "forms/ChartGridAccessible.h"

#include "forms/ChartGridEditor.h"

#include <QPointer>
#include <QWindow>

namespace tarvik {

namespace {

// Holds the grid through a QPointer, which turns null when the grid is destroyed, so an interface
// still held elsewhere reports itself invalid instead of reading a dead widget.
class CellAccessible : public QAccessibleInterface {
public:
    CellAccessible(ChartGridEditor *grid, int kind) : m_grid(grid), m_kind(kind) {}

    bool isValid() const override { return !m_grid.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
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
        if (!m_grid)
            return {};
        if (t == QAccessible::Name)
            return m_grid->CellName(HandKind(m_kind));
        if (t == QAccessible::Description)
            return m_grid->CellDetails(HandKind(m_kind));
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!m_grid)
            return {};
        // The cell's rectangle may have fractional edges; the aligned one encloses it whole.
        // Screen readers expect screen coordinates, hence the mapping of the corner.
        const QRect cell = m_grid->CellRect(HandKind(m_kind)).toAlignedRect();
        return QRect(m_grid->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (!m_grid || !m_grid->isVisible())
            state.invisible = true;
        if (m_grid) {
            state.selected = m_grid->Selected().test(std::size_t(m_kind));
            // The current cell counts as focused only while the grid has the keyboard focus, so a
            // grid in the background claims none.
            state.focused = m_grid->hasFocus() && m_grid->CurrentCell().Id() == m_kind;
        }
        return state;
    }

private:
    QPointer<ChartGridEditor> m_grid;
    int m_kind;
};

QAccessibleInterface *Create(const QString &key, QObject *object)
{
    // Qt tries the factories with class names up the object's inheritance chain; null for a
    // foreign name lets it go on looking.
    if (key != QLatin1String(ChartGridEditor::staticMetaObject.className()))
        return nullptr;
    auto *grid = qobject_cast<ChartGridEditor *>(object);
    return grid ? new ChartGridAccessible(grid) : nullptr;
}

} // namespace

ChartGridAccessible::ChartGridAccessible(ChartGridEditor *grid)
    : QAccessibleWidget(grid, QAccessible::List)
{
}

ChartGridAccessible::~ChartGridAccessible()
{
    // Registered interfaces belong to Qt's cache and have no QObject whose end would remove them,
    // so they are deleted here by id. An id of 0 marks a cell never asked for.
    for (QAccessible::Id id : m_cellIds)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

void ChartGridAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        return true;
    }();
    Q_UNUSED(installed);
}

ChartGridEditor *ChartGridAccessible::Grid() const
{
    // The cast holds because the constructor takes nothing but a ChartGridEditor.
    return static_cast<ChartGridEditor *>(widget());
}

int ChartGridAccessible::childCount() const
{
    return HandKind::Count;
}

QAccessibleInterface *ChartGridAccessible::child(int index) const
{
    if (!HandKind::IsValidId(index))
        return nullptr;
    QAccessible::Id &id = m_cellIds[std::size_t(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new CellAccessible(Grid(), index));
    return QAccessible::accessibleInterface(id);
}

int ChartGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Looks only among the interfaces already made and makes none; a pointer that child() did not
    // hand out gives -1.
    for (int index = 0; index < HandKind::Count; ++index)
        if (m_cellIds[std::size_t(index)] && QAccessible::accessibleInterface(m_cellIds[std::size_t(index)]) == child)
            return index;
    return -1;
}

QAccessibleInterface *ChartGridAccessible::childAt(int x, int y) const
{
    const std::optional<HandKind> kind = Grid()->KindAt(Grid()->mapFromGlobal(QPoint(x, y)));
    return kind ? child(kind->Id()) : nullptr;
}

} // namespace tarvik
