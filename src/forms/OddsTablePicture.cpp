#include "forms/OddsTablePicture.h"

#include "platform/Fonts.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/HandKind.h"
#include "trainer/Ranks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

constexpr int kDigitRightGap = 4;

// The text's ink alone, cropped to its exact bounds, so that it can be placed
// by its pixels rather than by the font's advance and side bearings.
QImage TextInk(const QString &text, const QFont &font, const QColor &color)
{
    // Room for one character of the font, whatever the scale.
    const int side = std::max(64, font.pixelSize() * 5);
    QImage scratch(side, side, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPoint(side / 4, side * 11 / 16), text);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.isEmpty() ? QImage() : scratch.copy(ink);
}

// Device pixels of a picture drawn for a device pixel ratio: the 1x pixel
// edge x lies at round(x * ratio), so that lines and cells keep their places.
class DevicePixels {
public:
    explicit DevicePixels(qreal ratio) : m_ratio(ratio) {}
    int operator()(int x) const { return qRound(x * m_ratio); }

private:
    qreal m_ratio;
};

// Inside of the cell, without its grid lines: 24 x 20 pixels at 1x.
QRect CellInside(int row, int column, const DevicePixels &at)
{
    const int left = column * OddsTable::CellWidth + 1;
    const int top = row * OddsTable::CellHeight + 1;
    return QRect(QPoint(at(left), at(top)),
                 QPoint(at(left + OddsTable::CellWidth - 1) - 1, at(top + OddsTable::CellHeight - 1) - 1));
}

// Where a row or column of cells ends along its axis, at 1x: at the next
// cell's grid line, the last one with the closing grid line.
int CellEnd(int index, int cellSize)
{
    return index + 1 < OddsTable::Cells ? (index + 1) * cellSize : OddsTable::Cells * cellSize + 1;
}

QString RankText(int rankIndex)
{
    return QString(QChar(RankLetter(ValueOfRankIndex(rankIndex))));
}

void DrawHeading(QPainter &painter, const QRect &inside, const QImage &ink)
{
    painter.fillRect(inside, Qt::white);
    if (ink.isNull())
        return;
    painter.drawImage(inside.left() + (inside.width() - ink.width()) / 2,
                      inside.top() + (inside.height() - ink.height()) / 2, ink);
}

void DrawGroupCell(QPainter &painter, const QRect &inside, int group, const QImage &digit,
                   const DevicePixels &at)
{
    painter.fillRect(inside, GroupFillColor(group));
    if (group == 0 || digit.isNull())
        return;
    // inside.right() is the last pixel before the grid line.
    painter.drawImage(inside.right() - at(kDigitRightGap) + 1 - digit.width(),
                      inside.top() + (inside.height() - digit.height()) / 2, digit);
}

QFont PictureFont(int pixelSize, bool bold)
{
    QFont font = SansFont(pixelSize, bold);
    // Hard-edged glyphs: at this size smoothing only blurs the white digits.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

QFont OddsTableHeadingFont()
{
    return PictureFont(12, true);
}

QFont OddsTableDigitFont()
{
    return PictureFont(11, false);
}

QColor GroupFillColor(int group)
{
    switch (group) {
    case 1:
        return QColor(255, 0, 0);
    case 2:
    case 3:
        return QColor(153, 51, 102);
    case 4:
        return QColor(128, 128, 128);
    case 5:
    case 6:
        return QColor(102, 102, 153);
    case 7:
    case 8:
        return QColor(51, 102, 255);
    default:
        return QColor(255, 255, 0);
    }
}

std::optional<OddsTableCell> OddsTableCellAt(QPointF point, qreal devicePixelRatio)
{
    const DevicePixels at(devicePixelRatio);
    // The screen pixel under the point, and the cell drawn on it.
    const auto along = [&at, devicePixelRatio](qreal position, int cellSize) -> std::optional<int> {
        const int pixel = int(std::floor(position * devicePixelRatio));
        if (pixel < 0)
            return std::nullopt;
        for (int cell = 0; cell < OddsTable::Cells; ++cell) {
            if (pixel < at(CellEnd(cell, cellSize)))
                return cell;
        }
        return std::nullopt;
    };
    const std::optional<int> column = along(point.x(), OddsTable::CellWidth);
    const std::optional<int> row = along(point.y(), OddsTable::CellHeight);
    if (!row || !column)
        return std::nullopt;
    return OddsTableCell{*row, *column};
}

QRectF OddsTableCellRect(OddsTableCell cell, qreal devicePixelRatio)
{
    const DevicePixels at(devicePixelRatio);
    const qreal left = at(cell.column * OddsTable::CellWidth) / devicePixelRatio;
    const qreal top = at(cell.row * OddsTable::CellHeight) / devicePixelRatio;
    const qreal right = at(CellEnd(cell.column, OddsTable::CellWidth)) / devicePixelRatio;
    const qreal bottom = at(CellEnd(cell.row, OddsTable::CellHeight)) / devicePixelRatio;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

std::optional<HandKind> OddsTableKindOf(OddsTableCell cell)
{
    if (cell.row < 1 || cell.column < 1 || cell.row >= OddsTable::Cells || cell.column >= OddsTable::Cells)
        return std::nullopt;
    return HandKind::AtCell(cell.row - 1, cell.column - 1);
}

QImage DrawOddsTablePicture(qreal devicePixelRatio)
{
    return DrawOddsTablePicture(BuiltInCharts::HandGroups(), devicePixelRatio);
}

QImage DrawOddsTablePicture(const HandChart &chart, qreal devicePixelRatio)
{
    // Painted in device pixels, the ratio set afterwards.
    const DevicePixels at(devicePixelRatio);
    QImage picture(at(OddsTable::Width), at(OddsTable::Height), QImage::Format_RGB32);
    picture.fill(Qt::black); // what stays uncovered is the grid

    const QFont headingFont = PictureFont(at(12), true);
    const QFont digitFont = PictureFont(at(11), false);
    // The default answer (no group) is the plain yellow cell; every other
    // answer is its label on its class's colour.
    std::vector<QImage> digits(std::size_t(chart.AnswerCount()));
    for (int answer = 0; answer < chart.AnswerCount(); ++answer)
        if (answer != chart.DefaultAnswer())
            digits[std::size_t(answer)] =
                TextInk(QString::fromStdString(chart.Answer(answer).label), digitFont, Qt::white);

    {
        QPainter painter(&picture);
        painter.fillRect(CellInside(0, 0, at), Qt::white);
        for (int rank = 0; rank < 13; ++rank) {
            const QImage letter = TextInk(RankText(rank), headingFont, Qt::black);
            DrawHeading(painter, CellInside(0, rank + 1, at), letter);
            DrawHeading(painter, CellInside(rank + 1, 0, at), letter);
        }
        for (int row = 0; row < 13; ++row) {
            for (int column = 0; column < 13; ++column) {
                const int group = chart.MostFrequent(CombosOf(HandKind::AtCell(row, column)).front());
                DrawGroupCell(painter, CellInside(row + 1, column + 1, at), group, digits[std::size_t(group)], at);
            }
        }
    }
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace tarvik
