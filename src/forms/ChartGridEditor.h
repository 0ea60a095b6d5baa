#pragma once

#include "trainer/HandChart.h"
#include "trainer/HandKind.h"

#include <QColor>
#include <QWidget>

#include <bitset>
#include <vector>

namespace tarvik {

// The 13 x 13 hand kinds of a chart, as in the Odds Table: pairs on the
// diagonal, suited kinds above it, offsuit below, the Ace first. Each cell
// shows its kind's answers as bands as wide as their shares (or, in the
// dealt view, how much of the kind is dealt).
//
// A drag with the left button paints: the cells it crosses show the brush
// until the button is let go, then `painted` hands them over, so that one
// stroke is one edit. Ctrl with the button selects instead. From the
// keyboard: the arrows move the current cell, Space paints it, Ctrl+Space
// selects it, Escape clears the selection.
class ChartGridEditor : public QWidget {
    Q_OBJECT

public:
    enum class View { Answers, Dealt };
    using Selection = std::bitset<HandKind::Count>;

    explicit ChartGridEditor(QWidget *parent = nullptr);

    // The chart shown, which must outlive its showing; null shows an empty grid.
    void SetChart(const HandChart *chart);
    void SetView(View view);
    View CurrentView() const { return m_view; }
    // The colour a stroke shows while it is drawn.
    void SetBrushColor(const QColor &color);
    // Paints nothing while read-only; selecting still works.
    void SetReadOnly(bool readOnly);
    // The chart changed: paints it again and tells the accessibility.
    void ChartChanged();

    const Selection &Selected() const { return m_selection; }
    void SetSelection(const Selection &selection);
    std::vector<HandKind> SelectedKinds() const;
    HandKind CurrentCell() const { return m_current; }
    void SetCurrentCell(HandKind kind);

    QRectF CellRect(HandKind kind) const;
    // The kind under a point of the widget, if any.
    std::optional<HandKind> KindAt(QPointF point) const;
    // "AKs: Raise 100 %", "T9s: Raise 70 %, Fold 30 %", "AKs: dealt".
    QString CellName(HandKind kind) const;
    // The name, then the combinations: how many, and any that differ.
    QString CellDetails(HandKind kind) const;

    // Paints every cell into `rect`: the widget's paintEvent, and a test or
    // a benchmark painting into an image.
    void Render(QPainter &painter, const QRectF &rect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

signals:
    // A stroke ended on these kinds, in the order it crossed them.
    void painted(const std::vector<HandKind> &kinds);
    void selectionChanged();
    // The pointer rests on another cell.
    void hovered(HandKind kind);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class Drag { None, Paint, Select, Unselect };
    void dragOver(HandKind kind);
    QRectF GridRect(const QRectF &within) const;
    void paintCell(QPainter &painter, const QRectF &rect, HandKind kind) const;

    const HandChart *m_chart = nullptr;
    View m_view = View::Answers;
    QColor m_brush = Qt::black;
    bool m_readOnly = false;
    Selection m_selection;
    HandKind m_current{0};
    Drag m_drag = Drag::None;
    Selection m_stroke;
    std::vector<HandKind> m_strokeOrder;
    std::optional<HandKind> m_hovered;
    bool m_strokeDeals = true;
};

} // namespace tarvik
