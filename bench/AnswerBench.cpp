// The cost of one answer beside its floor, and the memory that answering
// holds on to.
//
// An answer runs from the click of an answer button until the next hand is
// painted: the verdict is shown (four rounds of event processing), the next
// hand is dealt and both cards are drawn again. Right and wrong answers cost
// differently (a wrong one adds a row to the error table), so each is timed
// on its own and in a 50/50 mix drawn by a seeded coin. The floor is the
// least a click can cost: a bare button whose click changes one label,
// measured the same way in the same program. All are driven by QTest,
// in-process, taking turns so that they meet the same noise.
//
// --instructions KIND (right, wrong, mix or floor): instead of timing, runs
// KIND clicks with callgrind's collection switched on around each one only
// (run under valgrind --tool=callgrind --collect-atstart=no); the total
// divided by --timed is the instructions of one click.
#include "NotFoundServer.h"
#include "ProcessMemory.h"

#include "cards/CardWidget.h"
#include "forms/MainWindow.h"
#include "forms/StartUp.h"
#include "trainer/Combo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// Without valgrind's header the counting mode counts nothing, and says so.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define RUNNING_ON_VALGRIND 0
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using tarvik::CardWidget;
using tarvik::MainWindow;
using tarvik::PlayingCard;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kGoalRatio = 3.0;
constexpr long kGoalGrowthKiB = 1024;

// Counts the paints of one widget and keeps the face a card showed at its
// last paint.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    int paints = 0;
    PlayingCard lastFace{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (auto *card = qobject_cast<CardWidget *>(watched))
                lastFace = card->Face();
        }
        return QObject::eventFilter(watched, event);
    }
};

bool SameFace(const PlayingCard &a, const PlayingCard &b)
{
    return a.value == b.value && a.suit == b.suit;
}

// Clicks button and processes events until done() says the result is
// painted; returns the milliseconds taken, or -1 if it never was.
template <typename Done>
double TimedClick(QPushButton *button, Done done)
{
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::processEvents();
        if (done())
            return double(timer.nsecsElapsed()) / 1e6;
    }
    return -1;
}

// The floor's window: one button that writes the click count into a label.
class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        setObjectName(QStringLiteral("FloorWindow"));
        auto *layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("5"), this);
        label = new QLabel(QStringLiteral("0"), this);
        layout->addWidget(button);
        layout->addWidget(label);
        connect(button, &QPushButton::clicked, this, &FloorWindow::Count);
        resize(200, 100);
    }

    QPushButton *button = nullptr;
    QLabel *label = nullptr;

private:
    void Count() { label->setText(QString::number(++m_clicks)); }
    int m_clicks = 0;
};

struct Percentiles {
    double median, p90, p99, max;
};

Percentiles Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.9), at(0.99), ms.back()};
}

long ArgValue(int argc, char **argv, const char *name, long fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

const char *ArgText(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

enum class Kind { Right, Wrong, Mix, Floor };

void Print(const char *name, const Percentiles &p)
{
    std::printf("%-6s median %7.3f ms  p90 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", name, p.median, p.p90, p.p99,
                p.max);
}

} // namespace

int main(int argc, char *argv[])
{
    // In-process and off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const long timed = std::max(10L, ArgValue(argc, argv, "--timed", 1000));
    const long total = std::max(timed, ArgValue(argc, argv, "--total", 100000));
    const long warmup = 50;
    const char *counted = ArgText(argc, argv, "--instructions");

    QApplication app(argc, argv);
    tarvik::bench::NotFoundServer site;
    tarvik::ApplicationWindows forms = tarvik::CreateWindows(site.Url());
    MainWindow &form = *forms.mainWindow;
    form.show();
    FloorWindow floor;
    floor.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&floor)) {
        std::fprintf(stderr, "answer bench: the windows were never shown\n");
        return 2;
    }

    PaintWatcher first(form.Ui().firstCard);
    PaintWatcher second(form.Ui().secondCard);
    PaintWatcher floorLabel(floor.label);

    std::mt19937 chooser(20240607);
    std::bernoulli_distribution coin(0.5);
    std::uniform_int_distribution<int> otherGroup(1, 7);

    // The button of a right or a wrong answer to the hand on the table.
    auto answerButton = [&](bool right) {
        const tarvik::Trainer &trainer = form.Core();
        const int group = trainer.Chart().MostFrequent(tarvik::Combo::Of(trainer.FirstCard(), trainer.SecondCard()));
        int answer = group;
        if (!right) // any of the groups 1 to 8 but the true one
            answer = (std::max(group, 1) - 1 + otherGroup(chooser)) % 8 + 1;
        return form.Ui().answerButtons[std::size_t(answer)];
    };
    auto answerOnce = [&](bool right) {
        const int firstBefore = first.paints;
        const int secondBefore = second.paints;
        QPushButton *button = answerButton(right);
        if (!button->isEnabled())
            return -1.0;
        return TimedClick(button, [&] {
            const tarvik::Trainer &trainer = form.Core();
            return first.paints > firstBefore && second.paints > secondBefore &&
                   SameFace(first.lastFace, trainer.FirstCard()) && SameFace(second.lastFace, trainer.SecondCard());
        });
    };
    auto floorOnce = [&] {
        const int before = floorLabel.paints;
        return TimedClick(floor.button, [&] { return floorLabel.paints > before; });
    };
    auto clickOnce = [&](Kind kind) {
        switch (kind) {
        case Kind::Right: return answerOnce(true);
        case Kind::Wrong: return answerOnce(false);
        case Kind::Mix: return answerOnce(coin(chooser));
        case Kind::Floor: break;
        }
        return floorOnce();
    };
    constexpr Kind kinds[] = {Kind::Floor, Kind::Right, Kind::Wrong, Kind::Mix};
    constexpr const char *kindNames[] = {"right", "wrong", "mix", "floor"};

    if (counted) {
        const auto named = std::find_if(std::begin(kinds), std::end(kinds),
                                        [&](Kind k) { return std::strcmp(kindNames[int(k)], counted) == 0; });
        if (named == std::end(kinds)) {
            std::fprintf(stderr, "answer bench: --instructions right, wrong, mix or floor\n");
            return 2;
        }
        if (!RUNNING_ON_VALGRIND)
            std::fprintf(stderr, "answer bench: --instructions counts only under valgrind --tool=callgrind\n");
        for (long i = 0; i < warmup + timed; ++i) {
            if (i >= warmup)
                CALLGRIND_TOGGLE_COLLECT;
            const double ms = clickOnce(*named);
            if (i >= warmup)
                CALLGRIND_TOGGLE_COLLECT;
            if (ms < 0) {
                std::fprintf(stderr, "answer bench: a click was never painted\n");
                return 2;
            }
        }
        std::printf("instructions-counted %s clicks %ld\n", counted, timed);
        return 0;
    }

    std::vector<double> samples[4];
    for (long i = 0; i < warmup + timed; ++i) {
        for (const Kind kind : kinds) {
            const double ms = clickOnce(kind);
            if (ms < 0) {
                std::fprintf(stderr, "answer bench: a click was never painted\n");
                return 2;
            }
            if (i >= warmup)
                samples[int(kind)].push_back(ms);
        }
    }
    const long answered = form.Core().State().right + form.Core().State().wrong;
    const long rssAfterTimed = tarvik::bench::ResidentKiB();

    const Percentiles mix = Summarise(samples[int(Kind::Mix)]);
    const Percentiles bare = Summarise(samples[int(Kind::Floor)]);
    const double ratio = mix.median / bare.median;
    std::printf("clicks timed: %ld of each (after %ld unrecorded), %s\n", timed, warmup,
                qgetenv("QT_QPA_PLATFORM").constData());
    for (const Kind kind : kinds)
        Print(kindNames[int(kind)], Summarise(samples[int(kind)]));
    std::printf("answer-median-ms %.3f frame %.1f ms (goal: well under: %s)\n", mix.median, kFrameMs,
                mix.median <= kFrameMs / 4 ? "met" : "MISSED");
    std::printf("answer-ratio %.2f (50/50 mix against the bare click, goal <= %.1f: %s)\n", ratio, kGoalRatio,
                ratio <= kGoalRatio ? "met" : "MISSED");
    std::fflush(stdout);

    // Keep answering, untimed, to see whether anything piles up.
    for (long i = answered; i < total; ++i) {
        QTest::mouseClick(answerButton(coin(chooser)), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    const long answeredAtEnd = form.Core().State().right + form.Core().State().wrong;
    const long rssAtEnd = tarvik::bench::ResidentKiB();
    const long growth = rssAtEnd - rssAfterTimed;
    std::printf("resident after %ld answers %ld KiB, after %ld answers %ld KiB, peak %ld KiB\n", answered,
                rssAfterTimed, answeredAtEnd, rssAtEnd, tarvik::bench::PeakResidentKiB());
    std::printf("memory-growth-kib %ld (goal <= %ld: %s)\n", growth, kGoalGrowthKiB,
                growth <= kGoalGrowthKiB ? "met" : "MISSED");
    return 0;
}
