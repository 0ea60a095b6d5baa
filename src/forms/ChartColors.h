#pragma once

#include "trainer/HandChart.h"

#include <QColor>
#include <QRectF>

#include <span>

class QPainter;

namespace tarvik {

// The colour of a chart's answer: its own when the chart sets one, else one
// of a palette whose neighbours stay apart for the common colour-vision
// deficiencies (Okabe and Ito's), the default answer a quiet grey.
QColor AnswerColor(const HandChart &chart, int answer);

// Black or white, whichever reads better on `background`.
QColor TextColorOn(const QColor &background);

// Fills `cell` with the answers' shares (fractions of 1, in the chart's
// order) as bands from left to right, each as wide as its share, as solver
// tools draw a mixed strategy. Shares of zero take no room.
void PaintShares(QPainter &painter, const QRectF &cell, const HandChart &chart, std::span<const double> shares);

} // namespace tarvik
