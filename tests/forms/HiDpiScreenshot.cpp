// Takes the README's picture of the main window on a screen of twice the
// density: Qt's offscreen platform with every size doubled, the window after
// a few answers, one of them wrong, grabbed with its menu bar.
//
//   tarvik_hidpi_screenshot <folder>   writes screenshot@2x.png
//
// The hands are scripted, so the picture comes out the same on every run.
#include "support/ScriptedRandom.h"

#include "forms/MainWindow.h"
#include "session/DrillSession.h"
#include "trainer/BuiltInCharts.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

using tarvik::test::Card;

struct Answer {
    int pairValue;
    int group; // the button pressed
};

// Kings, tens and nines answered right, eights wrong (they are of group 4),
// then the jacks right: four right, one wrong, 80%.
const Answer kAnswers[] = {{13, 1}, {10, 2}, {9, 3}, {8, 5}, {11, 1}};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);

    tarvik::test::ScriptedRandom random = tarvik::test::ScriptedRandom::ThenSeeded(1);
    // The first showing deals the first hand.
    random.PushHand(Card(kAnswers[0].pairValue, tarvik::Spades), Card(kAnswers[0].pairValue, tarvik::Hearts));

    tarvik::DrillSession session(tarvik::BuiltInCharts::HandGroups(), random);
    tarvik::MainWindow form(session);
    // Nothing listens here: the version check fails at once and says nothing.
    form.SetVersionCheckAddress(QStringLiteral("http://127.0.0.1:9"));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "screenshot: the window does not show\n");
        return 1;
    }
    for (std::size_t i = 0; i < std::size(kAnswers); ++i) {
        const int next = i + 1 < std::size(kAnswers) ? kAnswers[i + 1].pairValue : 12;
        random.PushHand(Card(next, tarvik::Diamonds), Card(next, tarvik::Clubs));
        form.Ui().answerButtons[std::size_t(kAnswers[i].group)]->click();
    }
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();

    const QImage shot = form.grab().toImage();
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("screenshot@2x.png"));
    if (!shot.save(path, "PNG")) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("screenshot: %s (%d x %d)\n", qPrintable(path), shot.width(), shot.height());
    return 0;
}
