// One answer in the chart drill window beside a bare click, as the main
// window's answer is measured (AnswerBench.cpp): from the click of an answer
// button until the next hand is painted, the verdict, the score, the map and
// the history row in between, no pause set. The chart is the example with
// mixed cells (defend-big-blind), graded by the most frequent answer; the
// history is a file in a temporary folder. The floor is a bare button whose
// click changes one label, in the same program, driven the same way.
//
// --instructions KIND (mix or floor) N: instead of timing, gives N answers
// (or bare clicks) with callgrind's collection switched on around each one
// only (run under valgrind --tool=callgrind --collect-atstart=no), as
// AnswerBench does: the machine's other jobs change no figure.
#include "cards/CardWidget.h"
#include "forms/ChartDrillWindow.h"
#include "history/History.h"
#include "trainer/Combo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define RUNNING_ON_VALGRIND 0
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <memory>
#include <random>

namespace {

using tarvik::CardWidget;
using tarvik::ChartDrillWindow;
using tarvik::PlayingCard;

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        setObjectName(QStringLiteral("FloorWindow"));
        auto *layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("5"), this);
        button->setObjectName(QStringLiteral("FloorButton"));
        label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(QStringLiteral("FloorLabel"));
        layout->addWidget(button);
        layout->addWidget(label);
        connect(button, &QPushButton::clicked, this, [this] { label->setText(QString::number(++m_clicks)); });
        resize(200, 100);
    }
    QPushButton *button = nullptr;
    QLabel *label = nullptr;

private:
    int m_clicks = 0;
};

// Everything the benchmarks share, made once.
struct Bench {
    Bench()
    {
        history.Open((folder.path() + QStringLiteral("/history.sqlite3")).toStdString(), 0);
        window = std::make_unique<ChartDrillWindow>((folder.path() + QStringLiteral("/charts")).toStdString(), random);
        window->SetHistory(&history);
        window->setPauseMs(0);
        window->chooseChart(QStringLiteral("defend-big-blind"));
        window->show();
        floor.show();
        exposed = QTest::qWaitForWindowExposed(window.get()) && QTest::qWaitForWindowExposed(&floor);
        first = new PaintCounter(window->Ui().firstCard);
        second = new PaintCounter(window->Ui().secondCard);
        floorLabel = new PaintCounter(floor.label);
    }
    ~Bench()
    {
        window->close();
        window.reset();
        history.Close();
    }

    // Clicks a right or a wrong answer to the hand on the table; true once
    // both cards of the next hand are painted.
    bool Answer(bool right)
    {
        const tarvik::Trainer &drill = window->Session()->Drill();
        const int truth = drill.Chart().MostFrequent(tarvik::Combo::Of(drill.FirstCard(), drill.SecondCard()));
        const int count = drill.Chart().AnswerCount();
        const int answer = right ? truth : (truth + 1 + int(chooser() % unsigned(count - 1))) % count;
        const int firstBefore = first->paints;
        const int secondBefore = second->paints;
        QTest::mouseClick(window->Ui().answerButtons[std::size_t(answer)], Qt::LeftButton);
        for (int round = 0; round < 1000; ++round) {
            if (first->paints > firstBefore && second->paints > secondBefore && !window->WaitingForNextHand())
                return true;
            QCoreApplication::processEvents();
        }
        return false;
    }

    bool Click()
    {
        const int before = floorLabel->paints;
        QTest::mouseClick(floor.button, Qt::LeftButton);
        for (int round = 0; round < 1000; ++round) {
            QCoreApplication::processEvents();
            if (floorLabel->paints > before)
                return true;
        }
        return false;
    }

    QTemporaryDir folder;
    tarvik::History history;
    tarvik::ClockRandomSource random;
    std::unique_ptr<ChartDrillWindow> window;
    FloorWindow floor;
    bool exposed = false;
    PaintCounter *first = nullptr;
    PaintCounter *second = nullptr;
    PaintCounter *floorLabel = nullptr;
    std::mt19937 chooser{20261216};
};

// Made after the application and gone before it.
std::unique_ptr<Bench> g_bench;

Bench &Shared()
{
    return *g_bench;
}

enum Kind { Right, Wrong, Mix };

void ChartDrillAnswer(benchmark::State &state)
{
    Bench &bench = Shared();
    if (!bench.exposed)
        state.SkipWithError("the windows were never shown");
    std::bernoulli_distribution coin(0.5);
    for (auto _ : state) {
        const bool right = state.range(0) == Right ? true : state.range(0) == Wrong ? false : coin(bench.chooser);
        if (!bench.Answer(right))
            state.SkipWithError("the next hand was never painted");
    }
    state.SetLabel(state.range(0) == Right ? "right" : state.range(0) == Wrong ? "wrong" : "50/50");
}

void BareClick(benchmark::State &state)
{
    Bench &bench = Shared();
    for (auto _ : state)
        if (!bench.Click())
            state.SkipWithError("the label was never painted");
}

// Taking turns keeps both under the same noise of the shared machine.
BENCHMARK(BareClick)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(ChartDrillAnswer)->Arg(Mix)->Arg(Right)->Arg(Wrong)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // The example charts and the settings go to a folder of the run's own.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    g_bench = std::make_unique<Bench>();
    if (argc == 4 && std::strcmp(argv[1], "--instructions") == 0) {
        const bool floor = std::strcmp(argv[2], "floor") == 0;
        const long count = std::max(1L, std::strtol(argv[3], nullptr, 10));
        if (!RUNNING_ON_VALGRIND)
            std::fprintf(stderr, "chart drill bench: --instructions counts only under valgrind --tool=callgrind\n");
        std::bernoulli_distribution coin(0.5);
        for (long i = 0; i < 20 + count; ++i) {
            const bool right = coin(g_bench->chooser);
            if (i >= 20)
                CALLGRIND_TOGGLE_COLLECT;
            const bool done = floor ? g_bench->Click() : g_bench->Answer(right);
            if (i >= 20)
                CALLGRIND_TOGGLE_COLLECT;
            if (!done) {
                std::fprintf(stderr, "chart drill bench: a click was never painted\n");
                return 2;
            }
        }
        std::printf("instructions-counted %s clicks %ld\n", floor ? "floor" : "mix", count);
        g_bench.reset();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_bench.reset();
    benchmark::Shutdown();
    return 0;
}
