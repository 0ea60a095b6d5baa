// The widget tests of a desktop with two screens side by side, the left one
// of ordinary density and the right one of twice the density: Qt's offscreen
// platform set up by a file of screens before the application starts.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    // A logical density of 192 against a base of 96: a device pixel ratio of 2.
    file.write(R"({"screens": [
        {"name": "Ordinary", "x": 0, "y": 0, "width": 1000, "height": 800,
         "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "Dense", "x": 1000, "y": 0, "width": 1000, "height": 800,
         "logicalDpi": 192, "logicalBaseDpi": 96}
    ]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
