#include "forms/KindMap.h"

#include "forms/ChartColors.h"

#include <QPainter>

namespace tarvik {

KindMap::KindMap(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KindMap"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KindMap::SetChart(const HandChart *chart)
{
    m_chart = chart;
    m_shares.clear();
    if (chart)
        for (int id = 0; id < HandKind::Count; ++id)
            m_shares.push_back(chart->KindShares(HandKind(id)));
    m_lit.reset();
    update();
}

void KindMap::SetLitKind(std::optional<HandKind> kind)
{
    if (kind == m_lit)
        return;
    m_lit = kind;
    update();
}

QSize KindMap::sizeHint() const
{
    return QSize(13 * CellPixels + 1, 13 * CellPixels + 1);
}

void KindMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const auto cellRect = [](int row, int column) {
        return QRectF(column * CellPixels + 0.5, row * CellPixels + 0.5, CellPixels, CellPixels);
    };
    if (m_chart)
        for (int id = 0; id < HandKind::Count; ++id) {
            const HandKind kind(id);
            PaintShares(painter, cellRect(kind.Row(), kind.Column()), *m_chart, m_shares[std::size_t(id)]);
        }
    // With a hand lit, the rest steps back so that its cell stands out.
    if (m_lit)
        painter.fillRect(rect(), QColor(255, 255, 255, 110));
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    for (int i = 0; i <= 13; ++i) {
        painter.drawLine(QPointF(i * CellPixels + 0.5, 0.5), QPointF(i * CellPixels + 0.5, 13 * CellPixels + 0.5));
        painter.drawLine(QPointF(0.5, i * CellPixels + 0.5), QPointF(13 * CellPixels + 0.5, i * CellPixels + 0.5));
    }
    if (m_lit) {
        const QRectF cell = cellRect(m_lit->Row(), m_lit->Column());
        if (m_chart)
            PaintShares(painter, cell, *m_chart, m_shares[std::size_t(m_lit->Id())]);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.drawRect(cell.adjusted(-1, -1, 1, 1));
    }
}

} // namespace tarvik
