#include "forms/DailyChart.h"

#include "platform/Companions.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace tarvik {

namespace {

// Both from the build (src/forms/CMakeLists.txt): the plugin's file name, and
// the folder it is installed in, relative to the installed program's.
constexpr char kPluginName[] = TARVIK_CHART_PLUGIN_NAME;
constexpr char kInstalledFolder[] = TARVIK_CHART_PLUGIN_FOLDER;

} // namespace

QString DailyChartPlugin()
{
    return DailyChartPluginFor(QCoreApplication::applicationDirPath());
}

QString DailyChartPluginFor(const QString &programFolder)
{
    return FindCompanion(programFolder, QLatin1String(kPluginName), QLatin1String(kInstalledFolder),
                         CompanionKind::File);
}

LoadedDailyChart LoadDailyChart(const QString &file)
{
    LoadedDailyChart loaded;
    if (file.isEmpty()) {
        loaded.failure = QStringLiteral("its plugin %1 is neither beside the program nor in %2 from it")
                             .arg(QLatin1String(kPluginName), QLatin1String(kInstalledFolder));
        return loaded;
    }
    // The loader may go: the library stays loaded, and the plugin's object
    // with it, until the program ends.
    QPluginLoader loader(file);
    QObject *instance = loader.instance();
    if (!instance) {
        loaded.failure = loader.errorString();
        return loaded;
    }
    loaded.factory = qobject_cast<DailyChartFactory *>(instance);
    if (!loaded.factory)
        loaded.failure = QStringLiteral("%1 is not the chart's plugin of this version of the program").arg(file);
    return loaded;
}

} // namespace tarvik
