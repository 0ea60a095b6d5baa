// A simulated player who learns and forgets, drilled one evening session a
// day by uniform dealing and by weak-hand dealing: weak-hand dealing must
// bring them to 90 % sooner, and every kind's first answer of an evening must
// get the memory's long-term update.
#include "support/ManualClock.h"
#include "support/ScriptedRandom.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/MemoryModel.h"
#include "trainer/Trainer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace tarvik {
namespace {

using test::ManualClock;
using test::ScriptedRandom;

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = Fsrs::MsPerDay;

// The player's own memory, hidden from the trainer and on a scale of its own
// (minutes, not days): each kind is learned the first time its group is
// shown, then recalled with probability R = (1 + (19/81) t / S)^-0.5. A right
// recall grows S, the more so the lower R was; a wrong one halves it.
class ModelPlayer {
public:
    explicit ModelPlayer(std::uint64_t seed) : m_rng(seed) {}

    double Recall(HandKind kind, std::int64_t nowMs) const
    {
        const Trace &trace = m_traces[std::size_t(kind.Id())];
        if (!trace.learned)
            return 0;
        const double minutes = double(nowMs - trace.lastMs) / kMinute;
        return 1 / std::sqrt(1 + 19.0 / 81.0 * minutes / trace.stabilityMinutes);
    }

    struct Answer {
        int group;
        bool right;
        int ms;
    };

    // Right with probability R, else one of the eight wrong groups. Surer
    // recall answers faster.
    Answer AnswerFor(HandKind kind, std::int64_t nowMs)
    {
        const int group = *BuiltInCharts::HandGroups().PureAnswer(CombosOf(kind).front());
        const double r = Recall(kind, nowMs);
        const bool right = std::bernoulli_distribution(r)(m_rng);
        const double noise = std::lognormal_distribution<double>(0, 0.3)(m_rng);
        if (right)
            return {group, true, int(1800 * (1.6 - 0.8 * r) * noise)};
        int wrong = std::uniform_int_distribution<int>(0, 7)(m_rng);
        if (wrong >= group)
            ++wrong;
        return {wrong, false, int(2500 * noise)};
    }

    // The trainer shows the group after every answer.
    void SeeGroup(HandKind kind, bool wasRight, double recallBefore, std::int64_t nowMs)
    {
        Trace &trace = m_traces[std::size_t(kind.Id())];
        if (!trace.learned)
            trace = {true, kFirstStability, nowMs};
        else if (wasRight)
            trace.stabilityMinutes *= 1.5 + 6 * (1 - recallBefore);
        else
            trace.stabilityMinutes = std::max(kFirstStability, trace.stabilityMinutes / 2);
        trace.lastMs = nowMs;
    }

    // The share it would get right of hands dealt as at the table: each kind
    // weighed by its number of hands.
    double UniformAccuracy(std::int64_t nowMs) const
    {
        double sum = 0;
        for (int id = 0; id < HandKind::Count; ++id)
            sum += double(HandKind(id).OrderedHands().size()) * Recall(HandKind(id), nowMs);
        return sum / (52 * 51);
    }

private:
    static constexpr double kFirstStability = 5; // minutes

    struct Trace {
        bool learned = false;
        double stabilityMinutes = 0;
        std::int64_t lastMs = 0;
    };

    std::array<Trace, HandKind::Count> m_traces{};
    std::mt19937_64 m_rng;
};

constexpr double kTarget = 0.9;
constexpr int kDays = 30;
constexpr std::int64_t kSessionMs = 20 * kMinute;
constexpr int kOffsetMinutes = 60; // Berlin in winter

struct DrillFigures {
    // Answers given before a session started with the target share of hands
    // known; none if thirty evenings did not get there.
    std::optional<int> answersToTarget;
    int answers = 0;
    int sessions = 0;
    double knownAtEnd = 0; // the share known at the last session's start
    // Kinds answered on an evening after an earlier one: their first answer
    // that evening, and how many of those got the long-term update.
    int nextDayFirsts = 0;
    int longTermUpdates = 0;
};

// One session an evening from 5 January 2026, starting between 19:00 and
// 21:00 local time (drawn anew each evening) and lasting 20 minutes, for up to
// thirty evenings. The share known is measured as each session starts, after
// a night of forgetting: what the drill taught rather than what was crammed a
// minute ago. (The share right among the hands dealt would flatter uniform
// dealing: weak-hand dealing deals the very hands the player gets wrong.)
DrillFigures DrillEvenings(DealingMode mode)
{
    auto random = ScriptedRandom::ThenSeeded(2026);
    const std::int64_t firstMidnight = 1'767'571'200'000 - kOffsetMinutes * kMinute; // 2026-01-05 00:00 local
    ManualClock clock(firstMidnight, kOffsetMinutes);
    MemoryModel memory;
    Trainer trainer(BuiltInCharts::HandGroups(), random, clock);
    trainer.SetMemory(&memory);
    trainer.SetPairsOnly(false);
    trainer.SetDealingMode(mode);
    ModelPlayer player(77);
    std::mt19937 evenings(5);
    std::uniform_int_distribution<int> startMinute(19 * 60, 21 * 60);
    std::array<int, HandKind::Count> lastSession;
    lastSession.fill(-1);

    DrillFigures figures;
    for (int session = 0; session < kDays; ++session) {
        const std::int64_t start = firstMidnight + session * kDay + startMinute(evenings) * kMinute;
        clock.now = start;
        figures.knownAtEnd = player.UniformAccuracy(clock.now);
        if (figures.knownAtEnd >= kTarget) {
            figures.answersToTarget = figures.answers;
            break;
        }
        ++figures.sessions;
        trainer.DealHand();
        while (clock.now < start + kSessionMs) {
            trainer.HandShown();
            const HandKind kind = HandKind::Of(trainer.FirstCard(), trainer.SecondCard());
            const double recall = player.Recall(kind, clock.now);
            const ModelPlayer::Answer answer = player.AnswerFor(kind, clock.now);
            clock.Advance(answer.ms);
            player.SeeGroup(kind, answer.right, recall, clock.now);
            const std::optional<MemoryUpdate> update = memory.Record(trainer.SubmitAnswer(answer.group).record);
            ++figures.answers;
            int &last = lastSession[std::size_t(kind.Id())];
            if (last >= 0 && last < session) {
                ++figures.nextDayFirsts;
                figures.longTermUpdates += update && update->step == MemoryStep::NextDay;
            }
            last = session;
            clock.Advance(800); // the verdict on screen
            trainer.DealHand();
        }
    }
    return figures;
}

std::string Describe(const DrillFigures &f)
{
    char text[200];
    if (f.answersToTarget)
        std::snprintf(text, sizeof text, "%d answers in %d evenings", *f.answersToTarget, f.sessions);
    else
        std::snprintf(text, sizeof text, "not within %d evenings (%d answers, %.0f %% known)", kDays, f.answers,
                      100 * f.knownAtEnd);
    return text;
}

TEST(SimulatedLearner, EveningSessionsReachNinetyPercentSoonerWithWeakHandDealing)
{
    const DrillFigures uniform = DrillEvenings(DealingMode::Uniform);
    const DrillFigures weak = DrillEvenings(DealingMode::WeakHands);
    std::printf("Simulated learner, 20-minute evening sessions starting 19:00-21:00, until a session starts "
                "with 90 %% of hands known:\n  uniform dealing: %s\n  weak-hand dealing: %s\n",
                Describe(uniform).c_str(), Describe(weak).c_str());
    for (const DrillFigures *f : {&uniform, &weak})
        std::printf("  %s: %d of %d first answers on a later evening got the long-term update\n",
                    f == &uniform ? "uniform" : "weak hands", f->longTermUpdates, f->nextDayFirsts);
    ::testing::Test::RecordProperty("answers_uniform", uniform.answersToTarget.value_or(-1));
    ::testing::Test::RecordProperty("answers_weak_hands", weak.answersToTarget.value_or(-1));

    ASSERT_TRUE(weak.answersToTarget) << "weak-hand dealing: " << Describe(weak);
    if (uniform.answersToTarget) {
        EXPECT_LT(*weak.answersToTarget, *uniform.answersToTarget);
    }
    for (const DrillFigures *f : {&uniform, &weak}) {
        EXPECT_GT(f->nextDayFirsts, 0);
        EXPECT_EQ(f->longTermUpdates, f->nextDayFirsts);
    }
}

} // namespace
} // namespace tarvik
