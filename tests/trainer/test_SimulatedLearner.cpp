// A simulated player who learns and forgets, drilled by uniform dealing and by
// weak-hand dealing: weak-hand dealing must bring them to 90 % sooner.
#include "support/ManualClock.h"
#include "support/ScriptedRandom.h"
#include "trainer/Trainer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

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
        const double r = Recall(kind, nowMs);
        const bool right = std::bernoulli_distribution(r)(m_rng);
        const double noise = std::lognormal_distribution<double>(0, 0.3)(m_rng);
        if (right)
            return {kind.Group(), true, int(1800 * (1.6 - 0.8 * r) * noise)};
        int wrong = std::uniform_int_distribution<int>(0, 7)(m_rng);
        if (wrong >= kind.Group())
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

constexpr int kAnswersPerSession = 200; // one session a day, about ten minutes
constexpr double kTarget = 0.9;
constexpr int kGiveUpAfter = 100'000;

// How many answers the player gives before starting a day's session knowing
// the target share of hands. Measured at the start of a session, after a
// night of forgetting: what the drill taught rather than what was crammed a
// minute ago. (The share right among the hands dealt would flatter uniform
// dealing: weak-hand dealing deals the very hands the player gets wrong.)
std::optional<int> AnswersToTarget(DealingMode mode)
{
    auto random = ScriptedRandom::ThenSeeded(2026);
    ScopedRandomSource scope(random);
    ManualClock clock(1'765'000'000'000);
    Trainer trainer;
    trainer.SetClock(clock);
    trainer.SetPairsOnly(false);
    trainer.SetDealingMode(mode);
    ModelPlayer player(77);

    std::int64_t sessionStart = clock.now;
    trainer.DealHand();
    for (int answers = 0; answers < kGiveUpAfter; ++answers) {
        if (answers % kAnswersPerSession == 0) {
            if (answers > 0) {
                sessionStart += kDay;
                clock.now = sessionStart;
            }
            if (player.UniformAccuracy(clock.now) >= kTarget)
                return answers;
        }
        trainer.HandShown();
        const HandKind kind = HandKind::Of(trainer.FirstCard(), trainer.SecondCard());
        const double recall = player.Recall(kind, clock.now);
        const ModelPlayer::Answer answer = player.AnswerFor(kind, clock.now);
        clock.Advance(answer.ms);
        player.SeeGroup(kind, answer.right, recall, clock.now);
        trainer.SubmitAnswer(answer.group);
        clock.Advance(800); // the verdict on screen
    }
    return std::nullopt;
}

TEST(SimulatedLearner, ReachesNinetyPercentInFewerAnswersWithWeakHandDealing)
{
    const std::optional<int> uniform = AnswersToTarget(DealingMode::Uniform);
    const std::optional<int> weak = AnswersToTarget(DealingMode::WeakHands);
    ASSERT_TRUE(uniform) << "uniform dealing never got there";
    ASSERT_TRUE(weak) << "weak-hand dealing never got there";
    std::printf("Simulated learner, answers before a session starts at 90 %% of hands known: "
                "uniform dealing %d, weak-hand dealing %d\n",
                *uniform, *weak);
    ::testing::Test::RecordProperty("answers_uniform", *uniform);
    ::testing::Test::RecordProperty("answers_weak_hands", *weak);
    EXPECT_LT(*weak, *uniform);
}

} // namespace
} // namespace tarvik
