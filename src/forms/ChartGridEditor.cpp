/*
 * Draws a 13 by 13 grid of hand kinds and turns mouse and key input into a selection or a finished
 * stroke. The widget never writes to the chart: a stroke gathers in m_stroke and m_strokeOrder
 * while the button is down and leaves through painted on release, after which the owner edits the
 * chart and calls ChartChanged. Painting and hit testing share GridRect, so a click lands on the
 * cell that is drawn there. The chart is a borrowed pointer, so the owner must set another or null
 * before it frees the chart.
 */
#include "forms/ChartGridEditor.h"

#include "forms/ChartColors.h"
#include "forms/ChartGridAccessible.h"
#include "forms/ChartEdits.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace tarvik {

namespace {

constexpr QRgb kDealtColor = 0x3A6EA5;
constexpr QRgb kNotDealtColor = 0xE4E4E4;
constexpr int kMinimumCell = 22;

// Rounds to two decimals of a percent: 0.33333 becomes 3333.3, then 3333, then "33.33". Trailing
// zeros are not written, so 0.5 reads "50".
QString Percent(double fraction)
{
    return QString::number(std::round(fraction * 10000.0) / 100.0);
}

QString KindName(HandKind kind)
{
    return QString::fromStdString(kind.Text());
}

} // namespace

ChartGridEditor::ChartGridEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChartGrid"));
    ChartGridAccessible::Install();
    // Without tracking, move events come only while a button is held, and hovered would stay
    // silent for a pointer that merely passes over.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Keeps only the pointer. The selection and the current cell carry over to the next chart, so a
// caller that wants them gone must clear them itself, as the charts window does.
void ChartGridEditor::SetChart(const HandChart *chart)
{
    m_chart = chart;
    ChartChanged();
}

void ChartGridEditor::SetView(View view)
{
    m_view = view;
    update();
}

void ChartGridEditor::SetBrushColor(const QColor &color)
{
    m_brush = color;
}

// Read when a press or the Space key would start an edit, not while a stroke is already running.
void ChartGridEditor::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void ChartGridEditor::ChartChanged()
{
    update();
}

void ChartGridEditor::SetSelection(const Selection &selection)
{
    // Setting the same selection again emits nothing, so a handler that sets it back cannot start
    // a loop.
    if (selection == m_selection)
        return;
    m_selection = selection;
    update();
    emit selectionChanged();
}

std::vector<HandKind> ChartGridEditor::SelectedKinds() const
{
    std::vector<HandKind> kinds;
    for (int id = 0; id < HandKind::Count; ++id)
        if (m_selection.test(std::size_t(id)))
            kinds.push_back(HandKind(id));
    return kinds;
}

void ChartGridEditor::SetCurrentCell(HandKind kind)
{
    m_current = kind;
    update();
}

QRectF ChartGridEditor::GridRect(const QRectF &within) const
{
    // The largest centred square: in an area 300 wide and 200 high the side is 200 and the grid
    // starts 50 from the left.
    const double side = std::min(within.width(), within.height());
    return QRectF(within.left() + (within.width() - side) / 2, within.top() + (within.height() - side) / 2, side, side);
}

QRectF ChartGridEditor::CellRect(HandKind kind) const
{
    const QRectF grid = GridRect(rect());
    const double cell = grid.width() / 13.0;
    return QRectF(grid.left() + kind.Column() * cell, grid.top() + kind.Row() * cell, cell, cell);
}

std::optional<HandKind> ChartGridEditor::KindAt(QPointF point) const
{
    const QRectF grid = GridRect(rect());
    if (!grid.contains(point))
        return std::nullopt;
    const double cell = grid.width() / 13.0;
    // QRectF::contains accepts the right and bottom edges too, where the division gives 13. The
    // clamp turns that into the last column or row, 12.
    const int column = std::clamp(int((point.x() - grid.left()) / cell), 0, 12);
    const int row = std::clamp(int((point.y() - grid.top()) / cell), 0, 12);
    return HandKind::AtCell(row, column);
}

QString ChartGridEditor::CellName(HandKind kind) const
{
    if (!m_chart || m_chart->AnswerCount() == 0)
        return KindName(kind);
    const double dealt = DealtShare(*m_chart, kind);
    if (m_view == View::Dealt) {
        if (dealt == 1)
            return tr("%1: dealt").arg(KindName(kind));
        if (dealt == 0)
            return tr("%1: not dealt").arg(KindName(kind));
        return tr("%1: %2 % dealt").arg(KindName(kind), Percent(dealt));
    }
    QStringList parts;
    const std::vector<double> shares = m_chart->KindShares(kind);
    for (int i = 0; i < int(shares.size()); ++i)
        if (shares[std::size_t(i)] > 0)
            parts << tr("%1 %2 %").arg(QString::fromStdString(m_chart->Answer(i).label), Percent(shares[std::size_t(i)]));
    // The form of arg with two values fills both places at once, so a label that itself holds "%1"
    // is not taken for a placeholder.
    QString name = tr("%1: %2").arg(KindName(kind), parts.join(QStringLiteral(", ")));
    if (dealt == 0)
        name = tr("%1 (not dealt)").arg(name);
    return name;
}

QString ChartGridEditor::CellDetails(HandKind kind) const
{
    const std::span<const Combo> combos = CombosOf(kind);
    QStringList lines{CellName(kind), tr("%1 combinations").arg(combos.size())};
    const bool partlyDealt = m_chart && DealtShare(*m_chart, kind) != 0 && DealtShare(*m_chart, kind) != 1;
    // For a kind whose combinations all answer alike and are all dealt, or all left out, the list
    // would only repeat the first line.
    if (m_chart && m_chart->AnswerCount() > 0 && (!m_chart->IsUniform(kind) || partlyDealt)) {
        for (Combo combo : combos) {
            QStringList parts;
            for (int i = 0; i < m_chart->AnswerCount(); ++i)
                if (const Share share = m_chart->ShareOf(combo, i))
                    parts << tr("%1 %2 %").arg(QString::fromStdString(m_chart->Answer(i).label), Percent(double(share) / FullShare));
            lines << tr("%1: %2%3")
                         .arg(QString::fromStdString(combo.Text()), parts.join(QStringLiteral(", ")),
                              m_chart->Deals(combo) ? QString() : tr(" (not dealt)"));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QSize ChartGridEditor::sizeHint() const
{
    return QSize(13 * 40, 13 * 40);
}

QSize ChartGridEditor::minimumSizeHint() const
{
    return QSize(13 * kMinimumCell, 13 * kMinimumCell);
}

void ChartGridEditor::paintCell(QPainter &painter, const QRectF &cell, HandKind kind) const
{
    // The variable main holds the colour the name will stand on, for TextColorOn. It keeps this
    // first value when there is no chart or the chart has no answers.
    QColor main(kNotDealtColor);
    // The stroke wins over the chart's own colours, so crossed cells show the coming edit although
    // the chart is still unchanged.
    if (m_stroke.test(std::size_t(kind.Id()))) {
        // In the dealt view a stroke deals, or leaves out when its first cell was dealt.
        main = m_view == View::Answers ? m_brush : QColor(m_strokeDeals ? kDealtColor : kNotDealtColor);
        painter.fillRect(cell, main);
    } else if (m_chart && m_chart->AnswerCount() > 0) {
        if (m_view == View::Answers) {
            const std::vector<double> shares = m_chart->KindShares(kind);
            PaintShares(painter, cell, *m_chart, shares);
            // The text contrasts with the widest band, and with the first of them on a tie. The
            // check for answers above keeps shares from being empty, where there would be no
            // largest element.
            main = AnswerColor(*m_chart, int(std::max_element(shares.begin(), shares.end()) - shares.begin()));
            if (DealtShare(*m_chart, kind) == 0)
                painter.fillRect(cell, QColor(255, 255, 255, 150));
        } else {
            const double dealt = DealtShare(*m_chart, kind);
            // The dealt part fills from the left: a share of 0.25 in a cell 40 wide colours 10.
            const QRectF left(cell.left(), cell.top(), cell.width() * dealt, cell.height());
            painter.fillRect(cell, QColor(kNotDealtColor));
            painter.fillRect(left, QColor(kDealtColor));
            main = dealt >= 0.5 ? QColor(kDealtColor) : QColor(kNotDealtColor);
        }
    } else {
        painter.fillRect(cell, main);
    }
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.drawRect(cell);
    painter.setPen(TextColorOn(main));
    painter.drawText(cell, Qt::AlignCenter, KindName(kind));
    if (m_selection.test(std::size_t(kind.Id()))) {
        // Two rings, so the mark shows on any colour.
        const double width = std::max(2.0, cell.width() / 14.0);
        painter.setPen(QPen(Qt::black, width));
        // A pen is centred on its path, so the path moves in by half the width to keep the ring
        // inside the cell. At a cell of 56 the width is 4: black covers 0 to 4 from the edge, and
        // white, 2 wide at 5, covers 4 to 6.
        painter.drawRect(cell.adjusted(width / 2, width / 2, -width / 2, -width / 2));
        painter.setPen(QPen(Qt::white, width / 2));
        painter.drawRect(cell.adjusted(width * 1.25, width * 1.25, -width * 1.25, -width * 1.25));
    }
}

void ChartGridEditor::Render(QPainter &painter, const QRectF &within) const
{
    const QRectF grid = GridRect(within);
    const double side = grid.width() / 13.0;
    QFont font = painter.font();
    // A cell of 40 gives 13 pixels; the smallest cell, 22, would give 7 and is raised to 8.
    font.setPixelSize(std::max(8, int(side * 0.34)));
    font.setBold(true);
    painter.setFont(font);
    for (int id = 0; id < HandKind::Count; ++id) {
        const HandKind kind(id);
        paintCell(painter, QRectF(grid.left() + kind.Column() * side, grid.top() + kind.Row() * side, side, side), kind);
    }
}

void ChartGridEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Render(painter, rect());
    // The focus frame is drawn here and not in Render, so an image made through Render has none.
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight), 2, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(CellRect(m_current).adjusted(2, 2, -2, -2));
    }
}

// Runs for the press and for each move, and does nothing for a cell the drag has already handled.
// The bitset answers that test quickly, while the vector keeps the order of crossing, which the
// bitset cannot.
void ChartGridEditor::dragOver(HandKind kind)
{
    const auto bit = std::size_t(kind.Id());
    switch (m_drag) {
    case Drag::None:
        return;
    case Drag::Paint:
        if (!m_stroke.test(bit)) {
            m_stroke.set(bit);
            m_strokeOrder.push_back(kind);
            // The cell's outline is centred on its edge and reaches past it, hence the extra pixel
            // around the repainted area.
            update(CellRect(kind).toAlignedRect().adjusted(-1, -1, 1, 1));
        }
        return;
    case Drag::Select:
    case Drag::Unselect:
        if (m_selection.test(bit) != (m_drag == Drag::Select)) {
            m_selection.set(bit, m_drag == Drag::Select);
            update(CellRect(kind).toAlignedRect().adjusted(-1, -1, 1, 1));
            emit selectionChanged();
        }
        return;
    }
}

void ChartGridEditor::mousePressEvent(QMouseEvent *event)
{
    const std::optional<HandKind> kind = KindAt(event->position());
    if (event->button() != Qt::LeftButton || !kind) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_current = *kind;
    // The first cell decides for the whole drag: starting on a selected cell unselects what is
    // crossed, starting on another selects it.
    if (event->modifiers() & Qt::ControlModifier)
        m_drag = m_selection.test(std::size_t(kind->Id())) ? Drag::Unselect : Drag::Select;
    else if (!m_readOnly && m_chart && m_chart->AnswerCount() > 0)
        m_drag = Drag::Paint;
    // The charts window makes the same test on the first kind of the stroke, so what the drag
    // shows and what the edit does agree. Change both together.
    if (m_drag == Drag::Paint && m_chart)
        m_strokeDeals = DealtShare(*m_chart, *kind) < 1;
    dragOver(*kind);
    update();
}

void ChartGridEditor::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<HandKind> kind = KindAt(event->position());
    if (kind && kind != m_hovered)
        emit hovered(*kind);
    // Outside the grid this becomes empty, so coming back to the same cell emits hovered again.
    m_hovered = kind;
    if (kind)
        dragOver(*kind);
}

void ChartGridEditor::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag != Drag::Paint)
        return;
    // The stroke is taken out and cleared before painted goes out. The receiver changes the chart
    // and has the grid repainted, and bits left in m_stroke would still cover the new answers with
    // the brush.
    const std::vector<HandKind> kinds = std::move(m_strokeOrder);
    m_strokeOrder.clear();
    m_stroke.reset();
    update();
    if (!kinds.empty())
        emit painted(kinds);
}

void ChartGridEditor::keyPressEvent(QKeyEvent *event)
{
    int row = m_current.Row();
    int column = m_current.Column();
    switch (event->key()) {
    case Qt::Key_Left:
        column = std::max(0, column - 1);
        break;
    case Qt::Key_Right:
        column = std::min(12, column + 1);
        break;
    case Qt::Key_Up:
        row = std::max(0, row - 1);
        break;
    case Qt::Key_Down:
        row = std::min(12, row + 1);
        break;
    case Qt::Key_Space:
        if (event->modifiers() & Qt::ControlModifier) {
            Selection selection = m_selection;
            selection.flip(std::size_t(m_current.Id()));
            SetSelection(selection);
        } else if (!m_readOnly && m_chart && m_chart->AnswerCount() > 0) {
            emit painted({m_current});
        }
        return;
    case Qt::Key_Escape:
        // Escape is used up only when there is a selection to clear; otherwise it goes to the base
        // class, so a parent can act on it.
        if (m_selection.any()) {
            SetSelection({});
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    SetCurrentCell(HandKind::AtCell(row, column));
    // Screen readers follow the current cell.
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(m_current.Id());
        QAccessible::updateAccessibility(&focus);
    }
}

bool ChartGridEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Passing the cell's rectangle makes the tip go away once the pointer leaves that cell, so
        // it cannot describe a neighbour.
        if (const std::optional<HandKind> kind = KindAt(help->pos()))
            QToolTip::showText(help->globalPos(), CellDetails(*kind), this, CellRect(*kind).toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ChartGridEditor::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void ChartGridEditor::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace tarvik
