/*
 * Draws a bar for the number of answers on each day and a line for the share of right ones, over
 * one day axis with a separate scale on either side. CreateChart makes the view with no data in
 * it; Fill then takes that view and may be called again, as each call builds a whole new chart and
 * swaps it in. Nothing is kept here between calls.
 */
#include "charts/DailyChartMaker.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace tarvik {

QWidget *DailyChartMaker::CreateChart()
{
    auto *view = new QChartView;
    view->setRenderHint(QPainter::Antialiasing);
    // It takes the focus: a screen reader must have a name to say.
    view->viewport()->setAccessibleName(tr("Chart of answers and success per day"));
    return view;
}

void DailyChartMaker::Fill(QWidget *chart, const std::vector<DayStatistics> &days)
{
    // A null or a widget of another type leaves without any change.
    auto *view = qobject_cast<QChartView *>(chart);
    if (!view)
        return;
    auto *answers = new QBarSet(QStringLiteral("Answers"));
    auto *success = new QLineSeries;
    success->setName(QStringLiteral("Success %"));
    QStringList labels;
    std::int64_t most = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayStatistics &day = days[i];
        *answers << double(day.answers);
        most = std::max(most, day.answers);
        // A day without answers gets no point, which also avoids dividing by zero; 30 right of 40
        // gives 75. The x is the day's index, so the point sits over its bar.
        if (day.answers > 0)
            success->append(double(i), 100.0 * double(day.right) / double(day.answers));
        // The player's own date, whatever the offset.
        labels << QDate(1970, 1, 1).addDays(day.date).toString(QStringLiteral("d"));
    }
    auto *bars = new QBarSeries;
    bars->append(answers);

    auto *daily = new QChart;
    daily->addSeries(bars);
    daily->addSeries(success);
    auto *daysAxis = new QBarCategoryAxis;
    daysAxis->append(labels);
    // Series and axis must both belong to the chart before attachAxis can join them.
    daily->addAxis(daysAxis, Qt::AlignBottom);
    bars->attachAxis(daysAxis);
    success->attachAxis(daysAxis);
    auto *countAxis = new QValueAxis;
    // At least 1, so that days without answers don't collapse the scale to 0 to 0.
    countAxis->setRange(0, double(std::max<std::int64_t>(most, 1)));
    countAxis->setLabelFormat(QStringLiteral("%d"));
    countAxis->setTitleText(QStringLiteral("Answers"));
    daily->addAxis(countAxis, Qt::AlignLeft);
    bars->attachAxis(countAxis);
    auto *rateAxis = new QValueAxis;
    rateAxis->setRange(0, 100);
    rateAxis->setTitleText(QStringLiteral("Success %"));
    daily->addAxis(rateAxis, Qt::AlignRight);
    success->attachAxis(rateAxis);
    daysAxis->setTitleText(QStringLiteral("Day of the month"));
    // Thirty two-digit labels side by side: small enough to stay whole.
    QFont dayFont = daysAxis->labelsFont();
    dayFont.setPixelSize(9);
    daysAxis->setLabelsFont(dayFont);
    daily->setTitle(QStringLiteral("The last %1 days").arg(days.size()));

    // setChart takes ownership of the new chart and releases the previous one to the caller, so it
    // is fetched first and deleted after the swap.
    QChart *old = view->chart();
    view->setChart(daily);
    delete old;
}

} // namespace tarvik
