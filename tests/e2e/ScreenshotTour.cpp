// Takes the README's pictures of the program, on an X server of its own: the
// main window after a few answers, one of them wrong, and the compact window.
//
//   tarvik_screenshot_tour <folder>   writes screenshot.png and compact.png
//
// Each answer is made on a forced pair, whose group is known, so the pictures
// come out the same on every run but for the first, random hand's suits.
#include "DesktopDriver.h"
#include "MainWindowView.h"

#include "support/ScriptedHttpServer.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

using namespace tarvik::e2e;

struct Answer {
    ForcedCard pair;
    int group; // the button pressed
    QColor verdict;
};

// Kings, tens and nines answered right, eights wrong (they are of group 4),
// then the jacks right: four right, one wrong, 80%.
const Answer kAnswers[] = {
    {ForcedCard::King, 1, RightColour}, {ForcedCard::Ten, 2, RightColour},  {ForcedCard::Nine, 3, RightColour},
    {ForcedCard::Eight, 5, WrongColour}, {ForcedCard::Jack, 1, RightColour},
};

void Save(const QImage &image, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
    std::printf("screenshot: %s\n", qPrintable(path));
}

void Tour(const QDir &folder)
{
    // The version check gets its 404 here.
    const tarvik::test::ScriptedHttpServer server;
    Program program(QStringLiteral(TARVIK_E2E_PROGRAM), {}, {{QStringLiteral("TARVIK_E2E_SITE"), server.Url()}});
    const MainWindowView view = MainWindowView::WaitFor(program);

    ForcedCard shown = ForcedCard::None;
    for (const Answer &answer : kAnswers) {
        view.ChooseForcedCard(shown, answer.pair);
        shown = answer.pair;
        view.ClickAt(place::AnswerButton(answer.group));
        if (!WaitUntil([&] { return GroupLabelShows(view.Shot(), answer.verdict); }))
            throw std::runtime_error("an answer shows no verdict");
    }
    // The whole window as a person sees it: menu bar and client area.
    view.SettledShot();
    Save(GrabScreen(view.Window().geometry), folder, QStringLiteral("screenshot.png"));

    view.ClickAt(place::ShrinkBtn);
    const std::optional<MainWindowView> compact = MainWindowView::WaitForClientSize({300, 255});
    if (!compact)
        throw std::runtime_error("the window does not shrink");
    compact->SettledShot();
    Save(GrabScreen(compact->Window().geometry), folder, QStringLiteral("compact.png"));

    compact->PressKeys({QStringLiteral("alt+f"), QStringLiteral("x")});
    if (!program.WaitForExit())
        throw std::runtime_error("the program does not end");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        const DesktopSession session;
        QGuiApplication app(argc, argv);
        Tour(QDir(QString::fromLocal8Bit(argv[1])));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "screenshot: %s\n", error.what());
        return 1;
    }
}
