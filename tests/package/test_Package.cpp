// What `cmake --install` and the Debian package put on a machine: exactly the
// program (with its helper and its chart's plugin), its desktop entry and its
// icons, each sound; and a package whose control fields name what the program
// needs.
#include "support/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kBuildDir = QStringLiteral(TARVIK_BUILD_DIR);

enum class Kind { Program, Plugin, DesktopEntry, Icon };

struct Expected {
    const char *path; // under the prefix
    Kind kind;
};

// Everything that is installed, and nothing more.
const std::vector<Expected> kInstalled = {
    {"bin/tarvik", Kind::Program},
    // The version check's helper, where the trainer looks for it.
    {"libexec/tarvik/tarvik-version-check", Kind::Program},
    // The statistics window's chart, where the trainer looks for it.
    {"lib/tarvik/libtarvik_daily_chart.so", Kind::Plugin},
    {"share/applications/tarvik.desktop", Kind::DesktopEntry},
    {"share/icons/hicolor/16x16/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/22x22/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/24x24/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/32x32/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/48x48/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/64x64/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/128x128/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/256x256/apps/tarvik.png", Kind::Icon},
};

using tarvik::test::RunTool;
using tarvik::test::ToolRun;

// Runs a tool that must succeed and gives its standard output; on failure
// the test fails with all the tool said.
std::optional<QString> RunOrFail(const QString &program, const QStringList &arguments)
{
    const ToolRun run = RunTool(program, arguments);
    if (!run.Succeeded()) {
        ADD_FAILURE() << run.Describe(program, arguments).toStdString();
        return std::nullopt;
    }
    return run.output;
}

// The .deb the test build packs into a scratch folder, and its unpacked tree.
struct Package {
    QTemporaryDir scratch;
    QString deb;
    QString root;
};

// Packs once per test program run: cpack, then dpkg -x.
std::unique_ptr<Package> MakePackage()
{
    auto package = std::make_unique<Package>();
    if (!package->scratch.isValid()) {
        ADD_FAILURE() << "no scratch folder";
        return nullptr;
    }
    const QString out = package->scratch.filePath(QStringLiteral("cpack"));
    if (!RunOrFail(QStringLiteral(TARVIK_CPACK),
                   {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                    QDir(kBuildDir).filePath(QStringLiteral("CPackConfig.cmake")), QStringLiteral("-B"), out}))
        return nullptr;
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    if (debs.size() != 1) {
        ADD_FAILURE() << "cpack made " << debs.size() << " .deb files: " << debs.join(u' ').toStdString();
        return nullptr;
    }
    package->deb = QDir(out).filePath(debs.first());
    package->root = package->scratch.filePath(QStringLiteral("root"));
    if (!RunOrFail(QStringLiteral("dpkg"), {QStringLiteral("-x"), package->deb, package->root}))
        return nullptr;
    return package;
}

// Every file and link under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const QString &root)
{
    std::set<std::string> files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(root).relativeFilePath(it.next()).toStdString());
    return files;
}

// An ELF file without a library search path of its own: installed, it uses
// the system's libraries, not ones beside it. Gives what readelf -d says.
std::optional<QString> CheckElf(const QFileInfo &file)
{
    QFile binary(file.filePath());
    if (!binary.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.filePath().toStdString();
        return std::nullopt;
    }
    EXPECT_EQ(binary.read(4), QByteArray("\x7f" "ELF")) << "not ELF: " << file.filePath().toStdString();
    std::optional<QString> dynamic = RunOrFail(QStringLiteral("readelf"), {QStringLiteral("-d"), file.filePath()});
    if (dynamic) {
        EXPECT_FALSE(dynamic->contains(QStringLiteral("RPATH")) || dynamic->contains(QStringLiteral("RUNPATH")))
            << file.filePath().toStdString() << " carries a library search path";
    }
    return dynamic;
}

void CheckProgram(const QFileInfo &file)
{
    EXPECT_TRUE(file.isExecutable()) << file.filePath().toStdString() << " is not executable";
    CheckElf(file);
}

// A shared object: the one that brings Qt Charts.
void CheckPlugin(const QFileInfo &file)
{
    const std::optional<QString> dynamic = CheckElf(file);
    ASSERT_TRUE(dynamic.has_value());
    EXPECT_TRUE(dynamic->contains(QStringLiteral("[libQt6Charts.so.6]"))) << dynamic->toStdString();
}

// Valid, and starting what is installed with the icon that is installed.
void CheckDesktopEntry(const QFileInfo &file, const QString &prefix)
{
    const QStringList validate = {file.filePath()};
    const ToolRun validation = RunTool(QStringLiteral("desktop-file-validate"), validate);
    ASSERT_TRUE(validation.Succeeded()) << validation.Describe(QStringLiteral("desktop-file-validate"), validate).toStdString();
    EXPECT_EQ((validation.output + validation.errors).trimmed().toStdString(), "") << "desktop-file-validate has hints";

    QSettings entry(file.filePath(), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    const QString exec = entry.value(QStringLiteral("Exec")).toString();
    const QString command = exec.section(u' ', 0, 0);
    EXPECT_FALSE(command.contains(u'/')) << "Exec names a path: " << exec.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(prefix).filePath(QStringLiteral("bin/") + command)).isExecutable())
        << "Exec=" << exec.toStdString() << " is not what bin/ holds";
    const QString icon = entry.value(QStringLiteral("Icon")).toString();
    EXPECT_TRUE(QFileInfo::exists(
        QDir(prefix).filePath(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))))
        << "Icon=" << icon.toStdString() << " is not an installed icon";
}

// A PNG of the size its folder names.
void CheckIcon(const QFileInfo &file)
{
    const QString folder = file.dir().absolutePath().section(u'/', -2, -2); // NxN/apps
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(folder);
    ASSERT_TRUE(size.hasMatch()) << "icon folder " << folder.toStdString();
    QImageReader reader(file.filePath());
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), QByteArray("png")) << file.filePath().toStdString();
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << file.filePath().toStdString() << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(size.captured(1).toInt(), size.captured(2).toInt()))
        << file.filePath().toStdString();
    EXPECT_TRUE(image.hasAlphaChannel()) << "icon without transparency: " << file.filePath().toStdString();
}

// The tree under `root`: the prefix itself, or (for the package) the root
// holding `prefixInRoot`; nothing may lie outside the table.
void CheckTree(const QString &root, const QString &prefixInRoot)
{
    const QString prefix = QDir(root).filePath(prefixInRoot);
    std::set<std::string> expected;
    for (const Expected &file : kInstalled) {
        const QString relative = QDir(prefixInRoot).filePath(QString::fromLatin1(file.path));
        expected.insert(QDir::cleanPath(relative).toStdString());
        const QFileInfo info(QDir(root).filePath(relative));
        SCOPED_TRACE(file.path);
        ASSERT_TRUE(info.isFile()) << "missing";
        switch (file.kind) {
        case Kind::Program:
            CheckProgram(info);
            break;
        case Kind::Plugin:
            CheckPlugin(info);
            break;
        case Kind::DesktopEntry:
            CheckDesktopEntry(info, prefix);
            break;
        case Kind::Icon:
            CheckIcon(info);
            break;
        }
    }
    EXPECT_EQ(FilesUnder(root), expected);
}

TEST(Install, PutsTheProgramItsDesktopEntryAndItsIconsUnderThePrefixAndNothingElse)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString prefix = scratch.filePath(QStringLiteral("prefix"));
    ASSERT_TRUE(RunOrFail(QStringLiteral(TARVIK_CMAKE),
                          {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), prefix}));
    CheckTree(prefix, QStringLiteral("."));
}

TEST(DebianPackage, HoldsTheProgramItsDesktopEntryAndItsIconsUnderUsrAndNothingElse)
{
    const std::unique_ptr<Package> package = MakePackage();
    ASSERT_TRUE(package);
    CheckTree(package->root, QStringLiteral("usr"));
}

// Installed version of a Debian package on this machine, empty if none.
QString InstalledVersion(const QString &name)
{
    const ToolRun query = RunTool(QStringLiteral("dpkg-query"),
                               {QStringLiteral("-W"), QStringLiteral("-f=${Version}"), name});
    return query.exitCode == 0 ? query.output.trimmed() : QString();
}

TEST(DebianPackage, ControlFieldsNameThePackageItsArchitectureAndWhatTheProgramNeeds)
{
    const std::unique_ptr<Package> package = MakePackage();
    ASSERT_TRUE(package);
    const std::optional<QString> fields =
        RunOrFail(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package->deb, QStringLiteral("Package"),
                                               QStringLiteral("Version"), QStringLiteral("Architecture"),
                                               QStringLiteral("Section"), QStringLiteral("Depends")});
    ASSERT_TRUE(fields.has_value());
    std::map<QString, QString> field;
    for (const QString &line : fields->split(u'\n', Qt::SkipEmptyParts))
        field[line.section(u':', 0, 0)] = line.section(u':', 1).trimmed();

    EXPECT_EQ(field[QStringLiteral("Package")], QStringLiteral("tarvik"));
    EXPECT_EQ(field[QStringLiteral("Version")], QStringLiteral(TARVIK_VERSION));
    EXPECT_EQ(field[QStringLiteral("Section")], QStringLiteral("games"));
    const std::optional<QString> architecture = RunOrFail(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    ASSERT_TRUE(architecture.has_value());
    EXPECT_EQ(field[QStringLiteral("Architecture")], architecture->trimmed());
    EXPECT_TRUE(package->deb.endsWith(QStringLiteral("/tarvik_%1_%2.deb").arg(TARVIK_VERSION, architecture->trimmed())))
        << package->deb.toStdString();

    // Qt's three libraries (the gui one holds the xcb platform plugin) and its
    // charts, the HTTP, JPEG, SQLite and X libraries, each no older than this
    // build's, and the windows' typeface.
    const std::map<QString, bool> needed = {
        {QStringLiteral("libqt6core6"), true},     {QStringLiteral("libqt6gui6"), true},
        {QStringLiteral("libqt6widgets6"), true},  {QStringLiteral("libcurl4"), true},
        {QStringLiteral("libjpeg62-turbo"), true}, {QStringLiteral("libxcb1"), true},
        {QStringLiteral("fonts-liberation2"), false},
        {QStringLiteral("libqt6charts6"), true},   {QStringLiteral("libsqlite3-0"), true},
    };
    const QRegularExpression dependency(QStringLiteral("^([a-z0-9.+-]+)(?: \\(>= ([^)]+)\\))?$"));
    std::map<QString, QString> depends; // name, lower bound
    for (const QString &item : field[QStringLiteral("Depends")].split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = dependency.match(item.trimmed());
        ASSERT_TRUE(match.hasMatch()) << "not a plain dependency: " << item.toStdString();
        depends[match.captured(1)] = match.captured(2);
    }
    std::set<std::string> dependNames, neededNames;
    for (const auto &[name, bound] : depends)
        dependNames.insert(name.toStdString());
    for (const auto &[name, versioned] : needed)
        neededNames.insert(name.toStdString());
    EXPECT_EQ(dependNames, neededNames) << "Depends: " << field[QStringLiteral("Depends")].toStdString();

    for (const auto &[name, versioned] : needed) {
        const QString bound = depends[name];
        EXPECT_EQ(!bound.isEmpty(), versioned) << name.toStdString() << " (>= " << bound.toStdString() << ")";
        if (bound.isEmpty())
            continue;
        // Built here, so it must install here: what we built against
        // satisfies every lower bound.
        const QString installed = InstalledVersion(name);
        ASSERT_FALSE(installed.isEmpty()) << name.toStdString() << " is not installed here";
        EXPECT_EQ(RunTool(QStringLiteral("dpkg"), {QStringLiteral("--compare-versions"), installed,
                                               QStringLiteral("ge"), bound})
                      .exitCode,
                  0)
            << name.toStdString() << " " << installed.toStdString() << " is older than " << bound.toStdString();
    }
}

} // namespace
