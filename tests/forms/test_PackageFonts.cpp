// The windows and the Odds Table picture on a machine with only the fonts the
// Debian package depends on. This executable has its own main: the font
// system must be narrowed before the application starts.
#include "forms/OddsTablePicture.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace tarvik {
namespace {

// Where fonts-liberation2 puts its faces.
constexpr char kPackageFonts[] = "/usr/share/fonts/truetype/liberation2";

TEST(PackageFonts, OnlyThePackagesFontsAreInstalled)
{
    // Otherwise the cases below would pass on faces the package does not bring.
    // The generic names stand for some face of these.
    const QStringList generic = {QStringLiteral("Sans Serif"), QStringLiteral("Serif"), QStringLiteral("Monospace")};
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("Liberation Sans")));
    for (const QString &family : families)
        EXPECT_TRUE(family.startsWith(QStringLiteral("Liberation ")) || generic.contains(family)) << family.toStdString();
}

TEST(PackageFonts, EveryTextIsDrawnInTheFaceItAsksFor)
{
    struct Case {
        const char *what;
        QFont font;
    };
    const Case cases[] = {
        {"the windows' texts", SansFont(16, false)},
        {"the windows' bold texts", SansFont(19, true)},
        {"the Odds Table's rank headings", OddsTableHeadingFont()},
        {"the Odds Table's group digits", OddsTableDigitFont()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.font.family().toStdString(), "Liberation Sans");
        // The face the font system really picked: asked for a face it does
        // not have, it answers with another, a monospaced serif one at worst.
        const QFontInfo used(c.font);
        EXPECT_EQ(used.family().toStdString(), c.font.family().toStdString());
        EXPECT_FALSE(used.fixedPitch());
        EXPECT_EQ(used.bold(), c.font.bold());
    }
}

} // namespace
} // namespace tarvik

int main(int argc, char **argv)
{
    if (!QDir(QString::fromLatin1(tarvik::kPackageFonts)).exists()) {
        std::fprintf(stderr, "%s is missing (install fonts-liberation2)\n", tarvik::kPackageFonts);
        return 1;
    }
    // A font configuration of our own that knows the package's fonts alone.
    QTemporaryDir configuration;
    QFile file(configuration.filePath(QStringLiteral("fonts.conf")));
    if (!configuration.isValid() || !file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write a font configuration\n");
        return 1;
    }
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>%1</dir>\n"
                              "  <cachedir>%2</cachedir>\n</fontconfig>\n")
                   .arg(QString::fromLatin1(tarvik::kPackageFonts), configuration.filePath(QStringLiteral("cache")))
                   .toUtf8());
    file.close();
    qputenv("FONTCONFIG_FILE", file.fileName().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
