// The cost of one answer beside its floor, and the memory that answering
// holds on to.
//
// An answer runs from the click of an answer button until the next hand is
// painted: the verdict is shown (four rounds of event processing), the next
// hand is dealt and both cards are drawn again. The floor is the least a
// click can cost: a bare button whose click changes one label, measured the
// same way in the same program. Both are driven by QTest, in-process.
#include "NotFoundServer.h"
#include "ProcessMemory.h"

#include "cards/CardWidget.h"
#include "forms/MainWindow.h"
#include "forms/StartUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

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

} // namespace

int main(int argc, char *argv[])
{
    // In-process and off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const long timed = std::max(10L, ArgValue(argc, argv, "--timed", 1000));
    const long total = std::max(timed, ArgValue(argc, argv, "--total", 100000));
    const long warmup = 50;

    QApplication app(argc, argv);
    tarvik::bench::NotFoundServer site;
    tarvik::ApplicationWindows forms = tarvik::CreateWindows();
    MainWindow &form = *forms.mainWindow;
    form.SetVersionCheckAddress(site.Url());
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

    QPushButton *const answers[] = {form.Ui().answerButtons[0], form.Ui().answerButtons[1], form.Ui().answerButtons[2], form.Ui().answerButtons[3], form.Ui().answerButtons[4],
                                    form.Ui().answerButtons[5],    form.Ui().answerButtons[6], form.Ui().answerButtons[7], form.Ui().answerButtons[8]};
    std::mt19937 chooser(20240607);
    std::uniform_int_distribution<int> anyAnswer(0, 8);

    auto answerOnce = [&] {
        const int firstBefore = first.paints;
        const int secondBefore = second.paints;
        return TimedClick(answers[anyAnswer(chooser)], [&] {
            const tarvik::Trainer &trainer = form.Core();
            return first.paints > firstBefore && second.paints > secondBefore &&
                   SameFace(first.lastFace, trainer.FirstCard()) && SameFace(second.lastFace, trainer.SecondCard());
        });
    };
    auto floorOnce = [&] {
        const int before = floorLabel.paints;
        return TimedClick(floor.button, [&] { return floorLabel.paints > before; });
    };

    // Alternate the two, so that both meet the same noise on a shared machine.
    std::vector<double> answerMs, floorMs;
    for (long i = 0; i < warmup + timed; ++i) {
        const double f = floorOnce();
        const double a = answerOnce();
        if (a < 0 || f < 0) {
            std::fprintf(stderr, "answer bench: a click was never painted\n");
            return 2;
        }
        if (i >= warmup) {
            answerMs.push_back(a);
            floorMs.push_back(f);
        }
    }
    const long answered = form.Core().RightCount() + form.Core().WrongCount();
    const long rssAfterTimed = tarvik::bench::ResidentKiB();

    const Percentiles answer = Summarise(answerMs);
    const Percentiles bare = Summarise(floorMs);
    const double ratio = answer.median / bare.median;
    std::printf("answers timed: %ld (after %ld unrecorded), offscreen\n", timed, warmup);
    std::printf("%-8s median %7.3f ms  p90 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", "answer", answer.median,
                answer.p90, answer.p99, answer.max);
    std::printf("%-8s median %7.3f ms  p90 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", "floor", bare.median, bare.p90,
                bare.p99, bare.max);
    std::printf("answer-median-ms %.3f frame %.1f ms (goal: well under: %s)\n", answer.median, kFrameMs,
                answer.median <= kFrameMs / 4 ? "met" : "MISSED");
    std::printf("answer-ratio %.2f (goal <= %.1f: %s)\n", ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "MISSED");
    std::fflush(stdout);

    // Keep answering, untimed, to see whether anything piles up.
    for (long i = answered; i < total; ++i) {
        QTest::mouseClick(answers[anyAnswer(chooser)], Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    const long answeredAtEnd = form.Core().RightCount() + form.Core().WrongCount();
    const long rssAtEnd = tarvik::bench::ResidentKiB();
    const long growth = rssAtEnd - rssAfterTimed;
    std::printf("resident after %ld answers %ld KiB, after %ld answers %ld KiB, peak %ld KiB\n", answered,
                rssAfterTimed, answeredAtEnd, rssAtEnd, tarvik::bench::PeakResidentKiB());
    std::printf("memory-growth-kib %ld (goal <= %ld: %s)\n", growth, kGoalGrowthKiB,
                growth <= kGoalGrowthKiB ? "met" : "MISSED");
    return 0;
}
