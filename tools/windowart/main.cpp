// Draws the window pictures of Tarvik: the main window's background, the two
// compact-mode button pictures and the About picture, each at 1x (NAME.jpg,
// NAME.png) and at 2x for screens of twice the density (NAME@2x.jpg, ...).
// The pictures are committed; run this (through scripts/art) only to change
// them. The web addresses default to the build's settings; the options
// override them.

#include "AboutArt.h"
#include "ArtFonts.h"
#include "BackgroundArt.h"
#include "ButtonArt.h"
#include "IconArt.h"
#include "JpegFile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kJpegQuality = 92;

// Reduces an address to its host, dropping scheme, port and path, since only the host is painted.
// A bare word without a scheme parses as a path, leaves the host empty and is refused. `option`
// serves only to name the culprit in the message.
QString HostOf(const QString &url, const QString &option)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        throw std::runtime_error("--" + option.toStdString() + ": not a web address: " +
                                 url.toStdString());
    }
    return parsed.host();
}

// Turns QImage's false result into an exception, so that a failed PNG ends the run just as a
// failed JPEG does.
void SavePng(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

} // namespace

// Options are parsed first, then fonts, addresses and the output folder are checked before
// anything is drawn. An exception from the work ends in one line on stderr and exit code 1;
// pictures saved before it stay on disk.
int main(int argc, char *argv[])
{
    // Fonts need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Has to come before the QGuiApplication constructor, which picks its platform plugin from
        // this variable. A value set by the caller is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws Tarvik's window pictures."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                 QStringLiteral("dir"));
    const QCommandLineOption docs(QStringLiteral("docs"),
                                  QStringLiteral("Folder for PNG previews (optional)."),
                                  QStringLiteral("dir"));
    // QStringLiteral accepts only a literal, so the build must define the three address macros as
    // quoted strings.
    const QCommandLineOption home(QStringLiteral("home-page-url"),
                                  QStringLiteral("The product's home page."), QStringLiteral("url"),
                                  QStringLiteral(TARVIK_HOME_PAGE_URL));
    const QCommandLineOption contributor(QStringLiteral("contributor-site-url"),
                                         QStringLiteral("The credited contributor's site."),
                                         QStringLiteral("url"),
                                         QStringLiteral(TARVIK_CONTRIBUTOR_SITE_URL));
    const QCommandLineOption maker(QStringLiteral("maker-home-page-url"),
                                   QStringLiteral("The maker's home page."), QStringLiteral("url"),
                                   QStringLiteral(TARVIK_MAKER_HOME_PAGE_URL));
    const QCommandLineOption icons(QStringLiteral("icons"),
                                   QStringLiteral("Folder for the program's icons (optional)."),
                                   QStringLiteral("dir"));
    parser.addOptions({out, docs, home, contributor, maker, icons});
    // Leaves the program by itself after --help or on an unknown option, so the code below sees
    // only well-formed command lines.
    parser.process(app);

    try {
        if (!parser.isSet(out)) {
            throw std::runtime_error("--out is required");
        }
        const tarvik::ArtFonts fonts = tarvik::ArtFonts::Load();
        // Taking the name from the option itself keeps the error text in step with the command
        // line.
        const QString homeHost = HostOf(parser.value(home), home.names().first());
        const tarvik::AboutAddresses addresses{
            homeHost, HostOf(parser.value(contributor), contributor.names().first()),
            HostOf(parser.value(maker), maker.names().first())};

        const QDir outDir(parser.value(out));
        // Checked here because writing a file does not create its folder.
        if (!outDir.exists()) {
            throw std::runtime_error("no folder " + outDir.path().toStdString());
        }
        // Both passes lay the pictures out in the same units; only the pixel density differs. The
        // shrink button is drawn before the background because that picture is copied into it, and
        // both must have the same scale.
        for (const int scale : {1, 2}) {
            const QImage shrink = tarvik::DrawShrinkButton(scale);
            const QImage expand = tarvik::DrawExpandButton(scale);
            const QImage background = tarvik::DrawMainBackground(fonts, homeHost, shrink, scale);
            const QImage about = tarvik::DrawAbout(fonts, addresses, scale);
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
            auto file = [&](const char *name, const char *extension) {
                return outDir.filePath(QLatin1String(name) + suffix + QLatin1String(extension));
            };
            tarvik::WriteJpeg(background, file("Background", ".jpg"), kJpegQuality);
            tarvik::WriteJpeg(about, file("About", ".jpg"), kJpegQuality);
            SavePng(shrink, file("ShrinkBtn", ".png"));
            SavePng(expand, file("ExpandBtn", ".png"));
            // Previews are taken from the scale 1 pass alone, as lossless PNG. This folder is not
            // checked beforehand, so a wrong one shows up as a failed save.
            if (scale == 1 && parser.isSet(docs)) {
                const QDir docsDir(parser.value(docs));
                SavePng(background, docsDir.filePath(QStringLiteral("main-background.png")));
                SavePng(about, docsDir.filePath(QStringLiteral("about.png")));
            }
        }

        if (parser.isSet(icons)) {
            const QDir iconDir(parser.value(icons));
            // Reached only after the window pictures are written, so a wrong icon folder gives
            // exit code 1 with those already in place.
            if (!iconDir.exists()) {
                throw std::runtime_error("no folder " + iconDir.path().toStdString());
            }
            // Icons need no second scale: each size is a picture of its own, 48 giving
            // tarvik-48.png.
            for (const int size : tarvik::kIconSizes) {
                SavePng(tarvik::DrawIcon(size), iconDir.filePath(QStringLiteral("tarvik-%1.png").arg(size)));
            }
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tarvik_windowart: %s\n", error.what());
        return 1;
    }
    return 0;
}
