#pragma once

#include "history/Statistics.h"

#include <QString>
#include <QtPlugin>

#include <vector>

class QWidget;

namespace tarvik {

// The statistics window's chart of answers and success per day. It is drawn
// with Qt Charts, which brings Qt OpenGL, EGL and GLX with it: the chart
// comes from a plugin (tarvik_daily_chart, src/charts) that the window loads
// when it is first opened, so that no start of the program pays for them.
class DailyChartFactory {
public:
    virtual ~DailyChartFactory() = default;

    // An empty chart; the caller owns it.
    virtual QWidget *CreateChart() = 0;
    // Shows days, oldest first, on a chart that CreateChart made.
    virtual void Fill(QWidget *chart, const std::vector<DayStatistics> &days) = 0;
};

// The plugin's file: beside the running program, as in the build's folders,
// else in ../lib/tarvik/plugins from it, as installed. Empty when neither is there.
QString DailyChartPlugin();
// The same for a program living in programFolder.
QString DailyChartPluginFor(const QString &programFolder);

struct LoadedDailyChart {
    DailyChartFactory *factory = nullptr; // owned by the plugin, null on failure
    QString failure;                      // why there is no factory
};

// Loads the plugin in file (as DailyChartPlugin() finds it; empty when it
// was not found). The plugin stays loaded until the program ends.
LoadedDailyChart LoadDailyChart(const QString &file);

} // namespace tarvik

// Its number changes with the interface or with DayStatistics: a plugin left
// from another version is then refused rather than misread.
#define TarvikDailyChartFactory_iid "org.tarvik.DailyChartFactory/2"
Q_DECLARE_INTERFACE(tarvik::DailyChartFactory, TarvikDailyChartFactory_iid)
