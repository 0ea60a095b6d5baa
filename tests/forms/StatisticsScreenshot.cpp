// Takes the README's pictures of the statistics window: a history of three
// weeks of a player who gets better, made with a fixed seed in a temporary
// folder, shown offscreen on the hands and over-time pages.
//
//   tarvik_statistics_screenshot <folder>   writes statistics.png and statistics-days.png
#include "forms/StatisticsWindow.h"
#include "history/History.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/HandKind.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <random>

namespace {

// 2026-12-16 18:00 UTC.
constexpr std::int64_t kNow = 1797444000000;
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;

bool Save(QWidget &window, const QString &folder, const char *name)
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (!window.grab().save(path, "PNG")) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("screenshot: %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    tarvik::History history;
    if (!dir.isValid() ||
        history.Open(dir.filePath(QStringLiteral("history.sqlite3")).toStdString(), kNow) != tarvik::HistoryState::Ok) {
        std::fprintf(stderr, "screenshot: no history\n");
        return 1;
    }
    history.StartRun(kNow - 21 * kDay);

    // Some kinds are harder than others, and every kind gets easier by the day.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> anyKind(0, tarvik::HandKind::Count - 1);
    std::uniform_real_distribution<double> chance(0, 1);
    for (int day = 20; day >= 0; --day) {
        if (day % 7 == 3)
            continue; // a day off
        const int answers = 60 + int(random() % 90);
        for (int i = 0; i < answers; ++i) {
            const tarvik::HandKind kind(anyKind(random));
            const double difficulty = (kind.Id() * 37 % 100) / 100.0;
            const bool right = chance(random) < 0.95 - 0.6 * difficulty * (0.4 + day / 33.0);
            const int group = kind.Group();
            const auto hand = kind.OrderedHands().front();
            tarvik::AnswerRecord record;
            record.atMs = kNow - day * kDay - 3 * 60 * 60 * 1000 + i * 20000;
            record.chartId = tarvik::BuiltInCharts::HandGroupsId;
            record.hand = hand;
            record.truth = group;
            record.given = right ? group : (group + 1 + int(random() % 2)) % 9;
            record.truthLabel = std::to_string(record.truth);
            record.givenLabel = std::to_string(record.given);
            record.right = right;
            record.answerMs = 900 + int(random() % 2500);
            record.filters = "uniform";
            history.Record(record);
        }
    }

    tarvik::StatisticsWindow window(history, nullptr);
    window.SetClock([] { return kNow; });
    window.SetScope(tarvik::StatisticsScope::AllTime);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!Save(window, folder, "statistics.png"))
        return 1;
    window.Ui().tabs->setCurrentIndex(3);
    return Save(window, folder, "statistics-days.png") ? 0 : 1;
}
