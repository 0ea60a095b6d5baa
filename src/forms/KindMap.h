#pragma once

#include "trainer/HandChart.h"
#include "trainer/HandKind.h"

#include <QPixmap>
#include <QWidget>

#include <optional>
#include <vector>

namespace tarvik {

// A small 13 x 13 picture of a chart, each kind painted with its answers'
// shares, one kind lit: where the hand just answered lies in the chart and
// what its neighbours answer.
class KindMap : public QWidget {
    Q_OBJECT

public:
    static constexpr int CellPixels = 14;

    explicit KindMap(QWidget *parent = nullptr);

    // The chart must outlive its use here; null shows an empty grid.
    void SetChart(const HandChart *chart);
    void SetLitKind(std::optional<HandKind> kind);
    std::optional<HandKind> LitKind() const { return m_lit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The grid painted once, plain and stepped back (for when a kind is lit),
    // at the screen's density: an answer then costs two small copies.
    void paintGrid(QPainter &painter, bool dimmed) const;
    QPixmap cachedGrid(bool dimmed);

    const HandChart *m_chart = nullptr;
    QPixmap m_plain;
    QPixmap m_dimmed;
    // Every kind's mean shares, worked out once per chart: a paint only reads.
    std::vector<std::vector<double>> m_shares;
    std::optional<HandKind> m_lit;
};

} // namespace tarvik
