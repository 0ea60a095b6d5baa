// What `cmake --install` and the Debian package put on a machine: exactly the
// program (with its helper and its chart's plugin), its desktop entry, icons,
// manual page and metainfo, and the copyright and changelog files, each
// sound; a package whose control fields name what the program needs, as
// computed from what its binaries link; and the verdicts of the tools a
// distribution judges such files with: desktop-file-validate, appstreamcli
// and lintian.
#include "support/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kBuildDir = QStringLiteral(TARVIK_BUILD_DIR);

enum class Kind { Program, Plugin, DesktopEntry, Icon, Metainfo, ManualPage, Copyright, Changelog };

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
    {"lib/tarvik/plugins/libtarvik_daily_chart.so", Kind::Plugin},
    // Named by the application's id, as AppStream wants it.
    {"share/applications/" TARVIK_APP_ID ".desktop", Kind::DesktopEntry},
    {"share/metainfo/" TARVIK_APP_ID ".metainfo.xml", Kind::Metainfo},
    {"share/icons/hicolor/16x16/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/22x22/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/24x24/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/32x32/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/48x48/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/64x64/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/128x128/apps/tarvik.png", Kind::Icon},
    {"share/icons/hicolor/256x256/apps/tarvik.png", Kind::Icon},
    {"share/man/man1/tarvik.1.gz", Kind::ManualPage},
    {"share/doc/tarvik/copyright", Kind::Copyright},
    // A package version without a Debian revision is native: its Debian
    // changelog is "changelog.gz".
    {"share/doc/tarvik/changelog.gz", Kind::Changelog},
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

// Packs the test build: cpack, then dpkg -x.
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

// Starts what is installed with the icon that is installed.
void CheckDesktopEntry(const QFileInfo &file, const QString &prefix)
{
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

// The metainfo names itself, its desktop entry and this release as the
// build does: the id is the file's name, the entry installed under it, the
// newest release this version.
void CheckMetainfo(const QFileInfo &file, const QString &prefix)
{
    QFile xml(file.filePath());
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&xml);
    std::map<QString, QString> texts; // element name: its first text
    QString releaseVersion;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        if (name == QStringLiteral("release") && releaseVersion.isEmpty())
            releaseVersion = reader.attributes().value(QStringLiteral("version")).toString();
        if (name == QStringLiteral("id") || name == QStringLiteral("launchable"))
            texts.emplace(name, reader.readElementText());
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const QString id = texts[QStringLiteral("id")];
    EXPECT_EQ(id + QStringLiteral(".metainfo.xml"), file.fileName());
    EXPECT_EQ(texts[QStringLiteral("launchable")], id + QStringLiteral(".desktop"));
    EXPECT_TRUE(QFileInfo::exists(QDir(prefix).filePath(QStringLiteral("share/applications/%1.desktop").arg(id))))
        << "no desktop entry for " << id.toStdString();
    EXPECT_EQ(releaseVersion, QStringLiteral(TARVIK_VERSION));
}

// Compressed as Debian wants documentation, `gzip -9n`: no file name, no
// time stamp (so a rebuild gives the same bytes), the best compression.
// Gives the text uncompressed.
QString GzipText(const QFileInfo &file)
{
    QFile gz(file.filePath());
    if (!gz.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.filePath().toStdString();
        return {};
    }
    const QByteArray header = gz.read(10);
    if (header.size() != 10 || header[0] != '\x1f' || header[1] != '\x8b' || header[2] != 8) {
        ADD_FAILURE() << "not gzip: " << file.filePath().toStdString();
        return {};
    }
    constexpr char kNameFlag = 0x08;
    EXPECT_EQ(header[3] & kNameFlag, 0) << "keeps its file name (gzip without -n)";
    EXPECT_EQ(header.mid(4, 4), QByteArray(4, '\0')) << "keeps a time stamp (gzip without -n)";
    EXPECT_EQ(header[8], 2) << "not compressed with -9";
    return RunOrFail(QStringLiteral("gzip"), {QStringLiteral("-dc"), file.filePath()}).value_or(QString());
}

// The manual page, in roff, titled tarvik(1) and dated by this version.
void CheckManualPage(const QFileInfo &file)
{
    const QString roff = GzipText(file);
    const QRegularExpression title(QStringLiteral("^\\.TH \"tarvik\" \"1\" \"[0-9-]+\" \"Tarvik ([^\"]+)\""),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = title.match(roff);
    ASSERT_TRUE(match.hasMatch()) << "no .TH line for tarvik(1): " << roff.left(400).toStdString();
    EXPECT_EQ(match.captured(1), QStringLiteral(TARVIK_VERSION));
    for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT"})
        EXPECT_TRUE(roff.contains(QStringLiteral(".SH %1\n").arg(QLatin1String(section))))
            << "no section " << section;
}

// Machine-readable (Debian's copyright format 1.0): every paragraph that
// names files says whose they are and under which licence.
void CheckCopyright(const QFileInfo &file)
{
    QFile copyright(file.filePath());
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(copyright.readAll());
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    int filesParagraphs = 0;
    for (const QString &paragraph : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        if (!paragraph.startsWith(QStringLiteral("Files:")))
            continue;
        ++filesParagraphs;
        EXPECT_TRUE(paragraph.contains(QStringLiteral("\nCopyright: ")) &&
                    paragraph.contains(QStringLiteral("\nLicense: ")))
            << paragraph.toStdString();
    }
    EXPECT_GE(filesParagraphs, 1);
}

// A Debian changelog whose newest entry is this version's.
void CheckChangelog(const QFileInfo &file)
{
    const QString text = GzipText(file);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QFile plain(scratch.filePath(QStringLiteral("changelog")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(text.toUtf8());
    plain.close();
    const std::optional<QString> version = RunOrFail(
        QStringLiteral("dpkg-parsechangelog"), {QStringLiteral("-l"), plain.fileName(), QStringLiteral("-S"), QStringLiteral("Version")});
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->trimmed(), QStringLiteral(TARVIK_VERSION));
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
        case Kind::Metainfo:
            CheckMetainfo(info, prefix);
            break;
        case Kind::ManualPage:
            CheckManualPage(info);
            break;
        case Kind::Copyright:
            CheckCopyright(info);
            break;
        case Kind::Changelog:
            CheckChangelog(info);
            break;
        }
    }
    EXPECT_EQ(FilesUnder(root), expected);
}

// The product installed by `cmake --install` under a scratch prefix.
struct Installation {
    QTemporaryDir scratch;
    QString prefix;
};

std::unique_ptr<Installation> Install()
{
    auto installation = std::make_unique<Installation>();
    if (!installation->scratch.isValid()) {
        ADD_FAILURE() << "no scratch folder";
        return nullptr;
    }
    installation->prefix = installation->scratch.filePath(QStringLiteral("prefix"));
    if (!RunOrFail(QStringLiteral(TARVIK_CMAKE),
                   {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), installation->prefix}))
        return nullptr;
    return installation;
}

// Why a test cannot run here: the tool it needs is missing. Empty if it is
// there.
std::string Missing(const char *tool, const char *debianPackage)
{
    if (!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        return {};
    return std::string(tool) + " is not installed (Debian package " + debianPackage +
           "; scripts/setup installs it)";
}

// The lines of a tool's report that start with one of the tags, as
// "E: ...", after any indentation.
QStringList Tagged(const QString &report, const QStringList &tags)
{
    QStringList lines;
    for (const QString &line : report.split(u'\n'))
        for (const QString &tag : tags)
            if (line.trimmed().startsWith(tag + QStringLiteral(": ")))
                lines.append(line.trimmed());
    return lines;
}

TEST(Install, PutsTheProductUnderThePrefixAndNothingElse)
{
    const std::unique_ptr<Installation> installed = Install();
    ASSERT_TRUE(installed);
    CheckTree(installed->prefix, QStringLiteral("."));
}

TEST(Install, DesktopEntryPassesDesktopFileValidateWithoutAHint)
{
    if (const std::string missing = Missing("desktop-file-validate", "desktop-file-utils"); !missing.empty())
        GTEST_SKIP() << missing;
    const std::unique_ptr<Installation> installed = Install();
    ASSERT_TRUE(installed);
    const QStringList arguments = {
        QDir(installed->prefix).filePath(QStringLiteral("share/applications/" TARVIK_APP_ID ".desktop"))};
    const ToolRun validation = RunTool(QStringLiteral("desktop-file-validate"), arguments);
    EXPECT_TRUE(validation.Succeeded()) << validation.Describe(QStringLiteral("desktop-file-validate"), arguments).toStdString();
    EXPECT_EQ((validation.output + validation.errors).trimmed().toStdString(), "") << "desktop-file-validate has hints";
}

// As a software centre takes it: the metainfo with the desktop entry it
// names (validate-tree reads both). Without the network, as every test here:
// the default home page lies under .example and answers nowhere, so checking
// that its addresses answer could only fail (packaging/README.md).
TEST(Install, MetainfoPassesAppstreamValidationWithoutAnErrorOrAWarning)
{
    if (const std::string missing = Missing("appstreamcli", "appstream"); !missing.empty())
        GTEST_SKIP() << missing;
    const std::unique_ptr<Installation> installed = Install();
    ASSERT_TRUE(installed);
    const QStringList arguments = {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                                   QStringLiteral("--explain"), installed->prefix};
    const ToolRun validation = RunTool(QStringLiteral("appstreamcli"), arguments);
    const std::string report = validation.Describe(QStringLiteral("appstreamcli"), arguments).toStdString();
    EXPECT_TRUE(validation.Succeeded()) << report;
    EXPECT_EQ(Tagged(validation.output + validation.errors, {QStringLiteral("E"), QStringLiteral("W")}),
              QStringList())
        << report;
    EXPECT_TRUE(validation.output.contains(QStringLiteral(TARVIK_APP_ID ".metainfo.xml")))
        << "the metainfo was not looked at: " << report;
}

TEST(DebianPackage, HoldsTheProductUnderUsrAndNothingElse)
{
    const std::unique_ptr<Package> package = MakePackage();
    ASSERT_TRUE(package);
    CheckTree(package->root, QStringLiteral("usr"));
}

// The control file's fields, by name.
std::map<QString, QString> ControlFields(const QString &deb)
{
    const std::optional<QString> control = RunOrFail(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb});
    std::map<QString, QString> fields;
    for (const QString &line : control.value_or(QString()).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u' ')) // not one of the long description's lines
            fields[line.section(u':', 0, 0)] = line.section(u':', 1).trimmed();
    }
    return fields;
}

TEST(DebianPackage, ControlFieldsNameThePackageItsSectionAndItsArchitecture)
{
    const std::unique_ptr<Package> package = MakePackage();
    ASSERT_TRUE(package);
    std::map<QString, QString> field = ControlFields(package->deb);

    EXPECT_EQ(field[QStringLiteral("Package")], QStringLiteral("tarvik"));
    EXPECT_EQ(field[QStringLiteral("Version")], QStringLiteral(TARVIK_VERSION));
    EXPECT_EQ(field[QStringLiteral("Section")], QStringLiteral("education"));
    EXPECT_EQ(field[QStringLiteral("Priority")], QStringLiteral("optional"));
    EXPECT_FALSE(field[QStringLiteral("Maintainer")].isEmpty());
    const std::optional<QString> architecture = RunOrFail(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    ASSERT_TRUE(architecture.has_value());
    EXPECT_EQ(field[QStringLiteral("Architecture")], architecture->trimmed());
    EXPECT_TRUE(package->deb.endsWith(QStringLiteral("/tarvik_%1_%2.deb").arg(TARVIK_VERSION, architecture->trimmed())))
        << package->deb.toStdString();
}

// Installed version of a Debian package on this machine, empty if none.
QString InstalledVersion(const QString &name)
{
    const ToolRun query = RunTool(QStringLiteral("dpkg-query"),
                               {QStringLiteral("-W"), QStringLiteral("-f=${Version}"), name});
    return query.exitCode == 0 ? query.output.trimmed() : QString();
}

// The libraries an ELF file links (its NEEDED entries).
QStringList NeededLibraries(const QString &file)
{
    static const QRegularExpression needed(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    QStringList libraries;
    const std::optional<QString> dynamic = RunOrFail(QStringLiteral("readelf"), {QStringLiteral("-d"), file});
    for (const QRegularExpressionMatch &match : needed.globalMatch(dynamic.value_or(QString())))
        libraries.append(match.captured(1));
    return libraries;
}

// The Debian packages on this machine that hold a library of that name.
std::set<QString> OwnersOf(const QString &library)
{
    const ToolRun search = RunTool(QStringLiteral("dpkg"), {QStringLiteral("-S"), QStringLiteral("*/") + library});
    std::set<QString> owners;
    for (const QString &line : search.output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("diversion ")))
            continue;
        for (const QString &owner : line.section(QStringLiteral(": "), 0, 0).split(QStringLiteral(", ")))
            owners.insert(owner.section(u':', 0, 0));
    }
    return owners;
}

// dpkg-shlibdeps computes the dependencies: each is the package of a library
// that one of the package's binaries links, and each such library's package
// is one. Only the typeface, which no binary links, is named by hand.
TEST(DebianPackage, DependsOnThePackagesOfTheLibrariesItsBinariesLinkAndOnTheTypeface)
{
    const std::unique_ptr<Package> package = MakePackage();
    ASSERT_TRUE(package);
    const QString dependsField = ControlFields(package->deb)[QStringLiteral("Depends")];
    SCOPED_TRACE("Depends: " + dependsField.toStdString());
    const QRegularExpression dependency(QStringLiteral("^([a-z0-9.+-]+)(?: \\(>= ([^)]+)\\))?$"));
    std::map<QString, QString> depends; // name, lower bound
    for (const QString &item : dependsField.split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = dependency.match(item.trimmed());
        ASSERT_TRUE(match.hasMatch()) << "not a plain dependency: " << item.toStdString();
        depends[match.captured(1)] = match.captured(2);
    }

    const QString typeface = QStringLiteral("fonts-liberation2");
    ASSERT_TRUE(depends.count(typeface));
    EXPECT_EQ(depends[typeface], QString()) << "any version of the typeface will do";

    std::set<QString> linked; // packages of linked libraries that Depends names
    for (const Expected &file : kInstalled) {
        if (file.kind != Kind::Program && file.kind != Kind::Plugin)
            continue;
        const QString path = QDir(package->root).filePath(QStringLiteral("usr/") + QLatin1String(file.path));
        const QStringList libraries = NeededLibraries(path);
        EXPECT_FALSE(libraries.isEmpty()) << file.path << " links nothing";
        for (const QString &library : libraries) {
            const std::set<QString> owners = OwnersOf(library);
            ASSERT_FALSE(owners.empty()) << library.toStdString() << ", linked by " << file.path
                                         << ", belongs to no package here";
            bool named = false;
            for (const QString &owner : owners) {
                if (depends.count(owner)) {
                    named = true;
                    linked.insert(owner);
                }
            }
            EXPECT_TRUE(named) << file.path << " links " << library.toStdString()
                               << " but Depends names none of its packages";
        }
    }
    for (const auto &[name, bound] : depends) {
        EXPECT_TRUE(name == typeface || linked.count(name))
            << name.toStdString() << " is named but no binary of the package links a library of it";
    }

    // What the program is made of: Qt (the gui library also holds the X
    // platform plugin) and its charts, for the plugin; SQLite, the JPEG
    // decoder and libxcb, for the program; libcurl, for the helper.
    for (const char *name : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6charts6", "libsqlite3-0",
                             "libjpeg62-turbo", "libxcb1", "libcurl4"})
        EXPECT_TRUE(depends.count(QString::fromLatin1(name))) << "no dependency on " << name;

    // Built here, so it must install here: what we built against satisfies
    // every lower bound.
    for (const auto &[name, bound] : depends) {
        if (bound.isEmpty())
            continue;
        const QString installed = InstalledVersion(name);
        ASSERT_FALSE(installed.isEmpty()) << name.toStdString() << " is not installed here";
        EXPECT_EQ(RunTool(QStringLiteral("dpkg"), {QStringLiteral("--compare-versions"), installed,
                                               QStringLiteral("ge"), bound})
                      .exitCode,
                  0)
            << name.toStdString() << " " << installed.toStdString() << " is older than " << bound.toStdString();
    }
}

// Debian's own judge of a package: no error and no warning. (Its remarks of
// lower rank are explained in packaging/README.md.)
TEST(DebianPackage, LintianFindsNoErrorAndNoWarning)
{
    if (const std::string missing = Missing("lintian", "lintian"); !missing.empty())
        GTEST_SKIP() << missing;
    const std::unique_ptr<Package> package = MakePackage();
    ASSERT_TRUE(package);
    const QStringList arguments = {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), package->deb};
    const ToolRun lintian = RunTool(QStringLiteral("lintian"), arguments);
    const std::string report = lintian.Describe(QStringLiteral("lintian"), arguments).toStdString();
    EXPECT_TRUE(lintian.Succeeded()) << report;
    EXPECT_EQ(Tagged(lintian.output, {QStringLiteral("E"), QStringLiteral("W")}), QStringList()) << report;
}

} // namespace
