/*
 * Draws a 13 x 13 chart grid in two layers, so that changing the lit kind costs little. SetChart
 * works out each kind's shares and drops both cached pictures; cachedGrid paints a picture again
 * when paintEvent next asks for it. paintEvent copies the plain picture, or the dimmed one when a
 * kind is lit, then paints the lit cell at full strength over it.
 */
#include "forms/KindMap.h"

#include "forms/ChartColors.h"

#include <QPainter>

namespace tarvik {

namespace {

// The half pixel puts the 1-pixel grid lines on pixel centres: row 2, column 3 starts at (42.5,
// 28.5).
QRectF CellRect(int row, int column)
{
    return QRectF(column * KindMap::CellPixels + 0.5, row * KindMap::CellPixels + 0.5, KindMap::CellPixels,
                  KindMap::CellPixels);
}

} // namespace

KindMap::KindMap(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KindMap"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The grid covers the widget whole: nothing under it need be drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KindMap::SetChart(const HandChart *chart)
{
    m_chart = chart;
    m_shares.clear();
    if (chart)
        for (int id = 0; id < HandKind::Count; ++id)
            m_shares.push_back(chart->KindShares(HandKind(id)));
    m_lit.reset();
    // A null pixmap is what makes cachedGrid paint again; without this the old chart would stay on
    // screen.
    m_plain = QPixmap();
    m_dimmed = QPixmap();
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

void KindMap::paintGrid(QPainter &painter, bool dimmed) const
{
    const QRect area(QPoint(0, 0), sizeHint());
    painter.fillRect(area, palette().color(QPalette::Base));
    if (m_chart)
        for (int id = 0; id < HandKind::Count; ++id) {
            const HandKind kind(id);
            PaintShares(painter, CellRect(kind.Row(), kind.Column()), *m_chart, m_shares[std::size_t(id)]);
        }
    // The veil goes over the cells but under the grid lines, which keep their strength.
    if (dimmed)
        painter.fillRect(area, QColor(255, 255, 255, 110));
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    for (int i = 0; i <= 13; ++i) {
        painter.drawLine(QPointF(i * CellPixels + 0.5, 0.5), QPointF(i * CellPixels + 0.5, 13 * CellPixels + 0.5));
        painter.drawLine(QPointF(0.5, i * CellPixels + 0.5), QPointF(13 * CellPixels + 0.5, i * CellPixels + 0.5));
    }
}

QPixmap KindMap::cachedGrid(bool dimmed)
{
    QPixmap &cache = dimmed ? m_dimmed : m_plain;
    const qreal ratio = devicePixelRatioF();
    if (cache.isNull() || cache.devicePixelRatio() != ratio) {
        // Sized in device pixels: the 183-pixel grid takes 366 at a ratio of 2.
        cache = QPixmap(sizeHint() * ratio);
        cache.setDevicePixelRatio(ratio);
        QPainter painter(&cache);
        paintGrid(painter, dimmed);
    }
    return cache;
}

void KindMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, cachedGrid(m_lit.has_value()));
    if (m_lit) {
        const QRectF cell = CellRect(m_lit->Row(), m_lit->Column());
        if (m_chart)
            PaintShares(painter, cell, *m_chart, m_shares[std::size_t(m_lit->Id())]);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.drawRect(cell.adjusted(-1, -1, 1, 1));
    }
}

} // namespace tarvik
