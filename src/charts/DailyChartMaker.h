#pragma once

#include "forms/DailyChart.h"

#include <QObject>

namespace tarvik {

// The plugin's object: makes the statistics window's chart of answers and
// success per day with Qt Charts. The only code of ours that links it.
class DailyChartMaker : public QObject, public DailyChartFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TarvikDailyChartFactory_iid)
    Q_INTERFACES(tarvik::DailyChartFactory)

public:
    QWidget *CreateChart() override;
    void Fill(QWidget *chart, const std::vector<DayStatistics> &days) override;
};

} // namespace tarvik
