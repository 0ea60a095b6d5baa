#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace tarvik {

// What the grid shows of one hand kind.
struct HandCell {
    QString kind;            // "AKs", "T9o", "QQ"
    int group = 0;
    // A chart's answer for the kind, shown in place of the group when set.
    QString answer;
    std::optional<double> accuracy; // 0..1; none when never answered
    QString toolTip;
    // A chart's answers for the kind, each a colour and a share of 1, drawn
    // as a strip along the cell's foot; none for the hand groups.
    std::vector<std::pair<QColor, double>> shares;
    int answers = 0;
    std::optional<double> dueInDays; // when the memory model has it
};

// A colour for an accuracy from 0 to 1 on a scale that reads the same to
// people with any common colour-vision deficiency: dark blue for none right,
// through grey, to yellow for all right (the cividis scale's ends and middle).
QColor AccuracyColor(double accuracy);
// Cells never answered.
inline constexpr QRgb NeverAnsweredColor = 0xFFD9D9D9;

// The 13 x 13 hand kinds in the layout of the group table: pairs on the
// diagonal, suited hands above it, offsuit below, the Ace first. Each cell is
// coloured by the player's accuracy on its kind and shows the kind and its
// group (or a chart's answer, with the chart's colours in a strip along its
// foot); its tooltip gives the details and the kind's equity against one
// random hand.
class HandAccuracyGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int CellSize = 40;
    // The height of a chart's strip of answers along a cell's foot.
    static constexpr int StripHeight = 5;

    explicit HandAccuracyGrid(QWidget *parent = nullptr);

    // Cells by row and column of the grid.
    void SetCells(const std::array<HandCell, 169> &cells);
    const HandCell &Cell(int row, int column) const { return m_cells[std::size_t(13 * row + column)]; }
    // The cell under a point of the widget, or -1.
    int CellAt(QPoint point) const;
    QRect CellRect(int row, int column) const;
    // What the tooltip of a cell (13 * row + column) says.
    QString ToolTip(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    static void paintShares(QPainter &painter, const QRect &cell,
                            const std::vector<std::pair<QColor, double>> &shares);

    std::array<HandCell, 169> m_cells{};
};

} // namespace tarvik
