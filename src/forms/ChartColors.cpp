#include "forms/ChartColors.h"

#include <QPainter>

#include <array>

namespace tarvik {

namespace {

// Okabe and Ito's palette without its black, in an order that keeps the
// first answers (usually the aggressive ones) warm.
constexpr std::array<QRgb, 7> kPalette = {0xD55E00, 0x0072B2, 0x009E73, 0xE69F00, 0xCC79A7, 0x56B4E9, 0xF0E442};
constexpr QRgb kDefaultAnswer = 0xB8B8B8;

} // namespace

QColor AnswerColor(const HandChart &chart, int answer)
{
    if (!chart.IsAnswer(answer))
        return QColor(kDefaultAnswer);
    if (const std::optional<std::uint32_t> own = chart.Answer(answer).color)
        return QColor(QRgb(*own));
    if (answer == chart.DefaultAnswer())
        return QColor(kDefaultAnswer);
    // The default answer takes no place in the palette.
    const int place = answer > chart.DefaultAnswer() ? answer - 1 : answer;
    return QColor(kPalette[std::size_t(place) % kPalette.size()]);
}

QColor TextColorOn(const QColor &background)
{
    // Relative luminance, roughly: light backgrounds get black text.
    const double luminance = 0.2126 * background.redF() + 0.7152 * background.greenF() + 0.0722 * background.blueF();
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

void PaintShares(QPainter &painter, const QRectF &cell, const HandChart &chart, std::span<const double> shares)
{
    double left = cell.left();
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (shares[i] <= 0)
            continue;
        const double width = cell.width() * shares[i];
        painter.fillRect(QRectF(left, cell.top(), width, cell.height()), AnswerColor(chart, int(i)));
        left += width;
    }
    // Rounding may leave a sliver at the right edge: the last band takes it.
    if (left < cell.right() && !shares.empty())
        for (std::size_t i = shares.size(); i-- > 0;)
            if (shares[i] > 0) {
                painter.fillRect(QRectF(left, cell.top(), cell.right() - left, cell.height()), AnswerColor(chart, int(i)));
                break;
            }
}

} // namespace tarvik
