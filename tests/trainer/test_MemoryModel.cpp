#include "trainer/AnswerGrader.h"
#include "trainer/Fsrs.h"
#include "MemoryUpdatePrinter.h"
#include "support/KindAnswers.h"
#include "trainer/MemoryModel.h"
#include "trainer/PlayerDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <random>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvik {
namespace {

// The worked figures are given to six decimals.
constexpr double kTol = 1e-6;
constexpr std::int64_t kDay = Fsrs::MsPerDay;
constexpr std::int64_t kHour = kDay / 24;
constexpr std::int64_t kMinute = 60'000;
// An arbitrary UTC start, so that no test leans on time zero: 05:46 UTC, a
// player day (from 4:00) that has just begun.
constexpr std::int64_t kT0 = 1'765'000'000'000;

const Fsrs kFsrs;

// The first answer was Good: S = w2, D = D0(3).
MemoryState AfterFirstGood()
{
    return kFsrs.First(Grade::Good);
}

// --- FSRS-6 against figures worked independently ------------------------------
//
// Every expected value below was worked with bc -l at 30 digits from the
// published FSRS-6 formulas (the fsrs4anki wiki's "The Algorithm", py-fsrs
// 6.x) and the 21 defaults of fsrs-rs v4.0.0, not with this code:
//     F = 0.9^(-1/w20) - 1 = 0.980346,  R(t, S) = (1 + F t / S)^-w20
//     D0(G) = w4 - e^(w5 (G-1)) + 1, clamped to [1, 10]; D0(4) unclamped = -4.771631
//     D' = clamp(w7 D0(4) + (1 - w7) (D - w6 (G-3) (10-D)/9), 1, 10)
//     success: S (1 + e^w8 (11-D) S^-w9 (e^(w10 (1-R)) - 1) [w15 Hard] [w16 Easy])
//     lapse:   min(w11 D^-w12 ((S+1)^w13 - 1) e^(w14 (1-R)), S / e^(w17 w18))
//     same day: S e^(w17 (G-3+w18)) S^-w19, at least S for Good and Easy

struct StateCase {
    Grade grade;
    double stability;
    double difficulty;
};

void PrintTo(const StateCase &c, std::ostream *out)
{
    *out << "grade " << int(c.grade) << " -> S " << c.stability << ", D " << c.difficulty;
}

class FirstAnswer : public ::testing::TestWithParam<StateCase> {};

TEST_P(FirstAnswer, StartsFromTheGradesInitialStabilityAndDifficulty)
{
    const StateCase &c = GetParam();
    const MemoryState state = kFsrs.First(c.grade);
    EXPECT_TRUE(state.seen);
    EXPECT_NEAR(state.stability, c.stability, kTol);
    EXPECT_NEAR(state.difficulty, c.difficulty, kTol);
}

INSTANTIATE_TEST_SUITE_P(Fsrs6, FirstAnswer,
                         ::testing::Values(StateCase{Grade::Again, 0.212, 6.4133},
                                           StateCase{Grade::Hard, 1.2931, 5.112171},
                                           StateCase{Grade::Good, 2.3065, 2.118104},
                                           // D0(4) = -4.771631, clamped.
                                           StateCase{Grade::Easy, 8.2956, 1.0}));

TEST(Fsrs, ForgettingCurveDecaysWithW20AndTheIntervalInvertsIt)
{
    struct Case {
        double days;
        double stability;
        double r;
    };
    for (const Case &c : {Case{1, 1, 0.9}, Case{2.3065, 2.3065, 0.9}, Case{250, 250, 0.9}, Case{0, 5, 1.0},
                          Case{2, 1, 0.845885}, Case{3, 2.3065, 0.880948}, Case{10, 100, 0.985682}})
        EXPECT_NEAR(kFsrs.Retrievability(c.days, c.stability), c.r, kTol) << c.days << " days at S " << c.stability;

    EXPECT_NEAR(kFsrs.Interval(0.9, 7.5), 7.5, kTol);
    EXPECT_NEAR(kFsrs.Interval(0.8, 10), 33.159598, kTol);
}

class ThreeDaysLater : public ::testing::TestWithParam<StateCase> {};

// From the first Good, three days later, R = 0.880948. Good lowers D a
// little: the mean reversion pulls toward the unclamped D0(4); toward the
// clamped 1 it would give 2.116986.
TEST_P(ThreeDaysLater, UpdatesStabilityFromRecallAndDifficultyWithDampingAndReversion)
{
    const StateCase &c = GetParam();
    const MemoryState state = kFsrs.NextDay(AfterFirstGood(), c.grade, 3);
    EXPECT_NEAR(state.stability, c.stability, kTol);
    EXPECT_NEAR(state.difficulty, c.difficulty, kTol);
}

INSTANTIATE_TEST_SUITE_P(Fsrs6, ThreeDaysLater,
                         ::testing::Values(StateCase{Grade::Good, 13.826904, 2.111214},
                                           StateCase{Grade::Hard, 9.234871, 4.752858},
                                           StateCase{Grade::Easy, 23.883064, 1.0},
                                           StateCase{Grade::Again, 0.636851, 7.394503}));

// Within a day R is ignored; S^-w19 damps the step and Good or Easy never
// lowers S. From S = 2.3065 a Good would multiply by 0.994509: it stays.
class SameDay : public ::testing::TestWithParam<StateCase> {};

TEST_P(SameDay, ScalesStabilityByTheDampedFactorOfTheGrade)
{
    const StateCase &c = GetParam();
    const MemoryState state = kFsrs.SameDay(AfterFirstGood(), c.grade);
    EXPECT_NEAR(state.stability, c.stability, kTol);
    EXPECT_NEAR(state.difficulty, c.difficulty, kTol);
}

INSTANTIATE_TEST_SUITE_P(Fsrs6, SameDay,
                         ::testing::Values(StateCase{Grade::Again, 0.775084, 7.394503},
                                           StateCase{Grade::Hard, 1.333379, 4.752858},
                                           StateCase{Grade::Good, 2.3065, 2.111214},
                                           StateCase{Grade::Easy, 3.946054, 1.0}));

TEST(Fsrs, SameDayGrowthFadesAsStabilityGrows)
{
    struct Case {
        double stability;
        Grade grade;
        double after;
    };
    // Below about 2.12 days a Good still adds a little; at w3 it would take
    // off 9 % and is held at S.
    for (const Case &c : {Case{1, Grade::Good, 1.050720}, Case{1, Grade::Easy, 1.807557},
                          Case{8.2956, Grade::Good, 8.2956}, Case{8.2956, Grade::Easy, 13.046065}}) {
        const MemoryState state = kFsrs.SameDay({true, c.stability, 5, 0, 0}, c.grade);
        EXPECT_NEAR(state.stability, c.after, kTol) << "S " << c.stability << ", grade " << int(c.grade);
    }
}

TEST(Fsrs, LapseNeverKeepsMoreThanTheCappedShareOfStability)
{
    // Low stability, forgotten for a year: the lapse formula gives 0.225254,
    // the cap S / e^(w17 w18) = 0.2 / 1.050720.
    const MemoryState state = kFsrs.NextDay({true, 0.2, 1.0, 0, 0}, Grade::Again, 365);
    EXPECT_NEAR(state.stability, 0.190346, kTol);
}

TEST(Fsrs, StabilityAndDifficultyStayInBounds)
{
    // Again over and over within a day: S would fall below the floor.
    MemoryState state = kFsrs.First(Grade::Again);
    for (int i = 0; i < 20; ++i)
        state = kFsrs.SameDay(state, Grade::Again);
    EXPECT_EQ(state.stability, Fsrs::MinStability);
    // Damping and the pull toward D0(4) hold D just below 10 (at 9.978).
    EXPECT_GT(state.difficulty, 9.97);
    EXPECT_LT(state.difficulty, 10.0);

    // Easy on the day recall reaches 0.9, again and again: S would pass 100 years.
    state = kFsrs.First(Grade::Easy);
    for (int i = 0; i < 60 && state.stability < Fsrs::MaxStability; ++i)
        state = kFsrs.NextDay(state, Grade::Easy, std::max<std::int64_t>(1, std::int64_t(state.stability)));
    EXPECT_EQ(state.stability, Fsrs::MaxStability);
    EXPECT_EQ(state.difficulty, 1.0);
}

TEST(Fsrs, WeightsTheFormulasCannotRunOnAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *what;
        std::size_t index;
        double value;
    };
    for (const Case &c : {Case{"no decay", 20, 0.0}, Case{"a negative decay", 20, -0.1},
                          Case{"no initial stability", 2, 0.0}, Case{"not a number", 8, nan},
                          Case{"infinite", 14, inf}}) {
        Fsrs::Weights weights = Fsrs::DefaultWeights;
        weights[c.index] = c.value;
        EXPECT_FALSE(Fsrs::AreUsable(weights)) << c.what;
        EXPECT_THROW(MemoryModel({weights, DefaultDayStartHour}), std::invalid_argument) << c.what;
    }
    EXPECT_TRUE(Fsrs::AreUsable(Fsrs::DefaultWeights));
    for (int hour : {-1, 24})
        EXPECT_THROW(MemoryModel({Fsrs::DefaultWeights, hour}), std::invalid_argument) << hour;
    for (int hour : {0, 23})
        EXPECT_NO_THROW(MemoryModel({Fsrs::DefaultWeights, hour})) << hour;
}

// --- The player's days -------------------------------------------------------

// The UTC milliseconds of a local clock reading `minutes` after midnight of a
// date (past 24 h is the next morning), in a zone `offset` minutes east of UTC.
std::int64_t LocalMs(std::chrono::sys_days date, int minutes, int offset)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count() +
           std::int64_t(minutes - offset) * kMinute;
}

constexpr std::chrono::sys_days Date(int y, unsigned m, unsigned d)
{
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

TEST(PlayerDay, IsTheLocalDateWithTheDayStartingAtTheGivenHour)
{
    struct Case {
        const char *what;
        std::int64_t atMs;
        int offset;
        int hour;
        std::int64_t day;
    };
    // The days were counted from the local dates with Python's datetime.
    const Case cases[] = {
        {"the first day start", 14'400'000, 0, 4, 0},
        {"a millisecond before it", 14'399'999, 0, 4, -1},
        {"Berlin, late evening", 1'774'738'740'000, 60, 4, 20540},
        {"Berlin, past midnight", 1'774'744'200'000, 60, 4, 20540},
        {"Berlin summer, just before four", 1'774'749'599'999, 120, 4, 20540},
        {"Berlin summer, four", 1'774'749'600'000, 120, 4, 20541},
        {"New York, past midnight", 1'774'762'200'000, -300, 4, 20540},
        {"New York, past midnight, day from 0:00", 1'774'762'200'000, -300, 0, 20541},
        {"New York, before midnight, day from 0:00", 1'774'758'600'000, -300, 0, 20540},
        {"Kiritimati, early afternoon", 1'774'738'800'000, 840, 4, 20541},
        {"Baker Island, two in the morning", 1'774'792'800'000, -720, 4, 20540},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlayerDay(c.atMs, c.offset, c.hour), c.day) << c.what;
    // The same instant is one day in one zone and the next in another.
    EXPECT_EQ(PlayerDay(LocalMs(Date(2026, 3, 29), 3 * 60 + 30, 120), 120, 4) + 1,
              PlayerDay(LocalMs(Date(2026, 3, 29), 3 * 60 + 30, 120), 180, 4));
}

// --- Grades from right or wrong and the answer time --------------------------

// A grader whose reference is exactly 1000 ms.
AnswerGrader GraderAt1000()
{
    AnswerGrader grader;
    for (int i = 0; i < AnswerGrader::MinTimes; ++i)
        grader.Record(true, 1000);
    return grader;
}

TEST(AnswerGrader, GradesRightAnswersBySpeedAgainstTheMedian)
{
    const AnswerGrader grader = GraderAt1000();
    ASSERT_EQ(grader.ReferenceMs(), 1000.0);
    struct Case {
        bool right;
        int ms;
        Grade grade;
    };
    for (const Case &c : {Case{false, 100, Grade::Again}, Case{false, 5000, Grade::Again},
                          Case{false, 0, Grade::Again}, Case{true, 200, Grade::Easy}, Case{true, 600, Grade::Easy},
                          Case{true, 601, Grade::Good}, Case{true, 1749, Grade::Good},
                          Case{true, 1750, Grade::Hard}, Case{true, 60'000, Grade::Hard},
                          // Too fast to have read the cards, the player was away, or
                          // the time is unknown: no evidence of speed.
                          Case{true, 1, Grade::Good}, Case{true, 199, Grade::Good},
                          Case{true, 60'001, Grade::Good}, Case{true, 0, Grade::Good},
                          Case{true, -5, Grade::Good}})
        EXPECT_EQ(grader.GradeOf(c.right, c.ms), c.grade) << (c.right ? "right " : "wrong ") << c.ms << " ms";
}

TEST(AnswerGrader, NeedsTwentyValidRightTimesBeforeJudgingSpeed)
{
    AnswerGrader grader;
    for (int i = 0; i < AnswerGrader::MinTimes - 1; ++i) {
        grader.Record(true, 1000);
        // Neither wrong answers nor invalid times count toward the twenty.
        grader.Record(false, 1000);
        grader.Record(true, 0);
        grader.Record(true, 1);
        grader.Record(true, 199);
        grader.Record(true, 70'000);
    }
    EXPECT_FALSE(grader.ReferenceMs());
    EXPECT_EQ(grader.GradeOf(true, 300), Grade::Good);
    grader.Record(true, 1000);
    EXPECT_EQ(grader.GradeOf(true, 300), Grade::Easy);
}

// The sorted window against the plain reading of "median of the last 100":
// keep them in order of arrival, sort a copy, take the middle (the mean of
// the two middles for an even count).
TEST(AnswerGrader, ReferenceIsTheMedianOfTheLastHundredValidRightTimes)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> time(-100, 65'000);
    std::uniform_int_distribution<int> narrow(900, 1100); // many repeats
    std::bernoulli_distribution right(0.8);
    AnswerGrader grader;
    std::deque<int> last;
    for (int i = 0; i < 5000; ++i) {
        const bool r = right(rng);
        // Now and then a time at the edges of the valid range or of a 64-bit word.
        constexpr int kEdges[] = {1, 199, 200, 255, 256, 257, 319, 320, 59'999, 60'000, 60'001};
        const int ms = i % 41 == 0 ? kEdges[i % 11] : i % 3 == 0 ? time(rng) : narrow(rng);
        grader.Record(r, ms);
        if (r && ms >= 200 && ms <= 60'000) {
            last.push_back(ms);
            if (last.size() > 100)
                last.pop_front();
        }
        std::vector<int> sorted(last.begin(), last.end());
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        if (n < 20) {
            ASSERT_FALSE(grader.ReferenceMs()) << "after " << i;
            continue;
        }
        const double median = n % 2 ? sorted[n / 2] : (double(sorted[n / 2 - 1]) + sorted[n / 2]) / 2;
        ASSERT_EQ(grader.ReferenceMs(), median) << "after " << i;
    }
}

// --- The model of all kinds --------------------------------------------------

TEST(MemoryModel, GradesEachAnswerOnlyByTheAnswersBeforeIt)
{
    MemoryModel model;
    for (int i = 0; i < AnswerGrader::MinTimes - 1; ++i)
        EXPECT_EQ(model.Record(test::Answered(kT0 + i, i, true, 1000))->grade, Grade::Good);
    // Its own fast time would make a reference, but only earlier ones count.
    EXPECT_EQ(model.Record(test::Answered(kT0 + 100, 40, true, 300))->grade, Grade::Good);
    EXPECT_EQ(model.Record(test::Answered(kT0 + 101, 41, true, 300))->grade, Grade::Easy);
    EXPECT_EQ(model.Record(test::Answered(kT0 + 102, 42, false, 300))->grade, Grade::Again);
    const std::array<long long, 4> counts{1, 0, 20, 1};
    EXPECT_EQ(model.GradeCounts(), counts);
    EXPECT_NEAR(model.State(HandKind(41)).stability, 8.2956, kTol);
}

// A model whose grader's reference is 1000 ms, from answers to kinds the
// tests below leave alone, given the day before kT0.
MemoryModel ModelWithReference()
{
    MemoryModel model;
    for (int i = 0; i < AnswerGrader::MinTimes; ++i)
        model.Record(test::Answered(kT0 - kDay + i * 2000, 100 + i, true, 1000));
    EXPECT_EQ(model.Grader().ReferenceMs(), 1000.0);
    return model;
}

TEST(MemoryModel, AnAnswerTooFastToHaveReadTheCardsIsAtMostGoodAndLeavesTheMedianAlone)
{
    MemoryModel model = ModelWithReference();
    const std::vector<int> before = model.Grader().RecentTimes();
    for (std::int64_t ms : {1, 199}) {
        const std::optional<MemoryUpdate> update = model.Record(test::Answered(kT0 + ms, int(ms % 50), true, ms));
        ASSERT_TRUE(update) << ms;
        EXPECT_EQ(update->grade, Grade::Good) << ms << " ms";
    }
    EXPECT_EQ(model.Grader().RecentTimes(), before);
    EXPECT_NEAR(model.State(HandKind(1)).stability, 2.3065, kTol) << "a Good first answer, not Easy";
    // The shortest readable time is a real, fast answer.
    EXPECT_EQ(model.Record(test::Answered(kT0 + 200, 7, true, 200))->grade, Grade::Easy);
    EXPECT_EQ(model.Grader().RecentTimes().back(), 200);
}

// What the history keeps but the memory does not take: a key queued while
// the verdict was painted, and rows a damaged or newer program wrote.
TEST(MemoryModel, IgnoresRepeatedAnswersAndRowsItCannotPlace)
{
    MemoryModel model = ModelWithReference();
    model.Record(test::Answered(kT0, 7, true, 1000));
    const MemoryModel before = model;
    struct Case {
        const char *what;
        void (*change)(AnswerRecord &);
    };
    const Case cases[] = {
        {"a repeated answer", [](AnswerRecord &r) { r.repeated = true; }},
        {"a card of value 0", [](AnswerRecord &r) { r.hand = {{0, Spades}, {1, Hearts}}; }},
        {"a card of value 14", [](AnswerRecord &r) { r.hand = {{14, Spades}, {1, Hearts}}; }},
        {"a fifth suit", [](AnswerRecord &r) { r.hand = {{5, CardSuit(4)}, {1, Hearts}}; }},
        {"the same card twice", [](AnswerRecord &r) { r.hand = {{5, Clubs}, {5, Clubs}}; }},
        {"an offset of a day", [](AnswerRecord &r) { r.utcOffsetMinutes = 24 * 60; }},
        {"an offset of minus a day", [](AnswerRecord &r) { r.utcOffsetMinutes = -24 * 60; }},
    };
    for (const Case &c : cases) {
        for (int id : {7, 8}) { // seen the day before, never seen
            AnswerRecord record = test::Answered(kT0 + kDay, id, false, 500);
            c.change(record);
            EXPECT_FALSE(model.Record(record)) << c.what;
        }
    }
    for (int id = 0; id < HandKind::Count; ++id)
        EXPECT_EQ(model.State(HandKind(id)), before.State(HandKind(id))) << HandKind(id).Text();
    EXPECT_EQ(model.GradeCounts(), before.GradeCounts());
    EXPECT_EQ(model.Grader().RecentTimes(), before.Grader().RecentTimes());
}

// The AA drill: twenty fast right answers within a minute, each of them fast
// enough to be Easy. Only the day's first may be.
TEST(MemoryModel, TwentyFastRightAnswersWithinAMinuteNeverPassOneEasyFirstAnswer)
{
    const HandKind aa = *HandKind::Parse("AA");
    const double w3 = Fsrs::DefaultWeights[3];
    for (bool seenBefore : {false, true}) {
        SCOPED_TRACE(seenBefore ? "AA answered days ago" : "AA never answered");
        MemoryModel model = ModelWithReference();
        if (seenBefore)
            model.Record(test::Answered(kT0 - 3 * kDay, aa.Id(), true, 1000));
        // Answered before, the day's first Easy grows S from where it was:
        // the bound is what that one answer gives.
        const double bound = seenBefore ? kFsrs.NextDay(model.State(aa), Grade::Easy, 3).stability : w3;
        for (int i = 0; i < 20; ++i) {
            const std::optional<MemoryUpdate> update = model.Record(test::Answered(kT0 + i * 3000, aa.Id(), true, 400));
            ASSERT_TRUE(update);
            const MemoryStep first = seenBefore ? MemoryStep::NextDay : MemoryStep::First;
            EXPECT_EQ(*update, (MemoryUpdate{i == 0 ? Grade::Easy : Grade::Good, i == 0 ? first : MemoryStep::SameDay}))
                << "answer " << i;
            EXPECT_LE(model.State(aa).stability, bound) << "answer " << i;
        }
        if (!seenBefore) {
            EXPECT_EQ(model.State(aa).stability, w3);
        }
    }
}

TEST(MemoryModel, RecallNowUsesFractionalDaysAndIsDueWhenItFallsToNinetyPercent)
{
    MemoryModel model;
    const HandKind a(3);
    const HandKind b(90);
    EXPECT_EQ(model.RecallNow(a, kT0), 0.0) << "never seen";
    EXPECT_FALSE(model.DueAtMs(a));
    model.SetState(a, {true, 10, 5, kT0 - 5 * kDay, 0});
    model.SetState(b, {true, 1, 5, kT0 - 1 * kDay, 0});
    // (1 + F/2)^-w20, worked with bc.
    EXPECT_NEAR(model.RecallNow(a, kT0), 0.940344, kTol);
    EXPECT_NEAR(model.RecallNow(b, kT0), 0.9, kTol);
    // Half a day at S = 1 is the same t / S as five days at S = 10.
    EXPECT_NEAR(model.RecallNow(b, kT0 - 12 * kHour), 0.940344, kTol);
    EXPECT_EQ(model.RecallNow(b, kT0 - 2 * kDay), 1.0) << "a clock behind the answer";
    EXPECT_EQ(model.DueAtMs(a), kT0 + 5 * kDay);
    EXPECT_EQ(model.DueAtMs(b), kT0);
}

TEST(MemoryModel, AKindAnsweredWrongIsRecalledLessThanOneAnsweredRight)
{
    const HandKind right(20);
    const HandKind wrong(21);
    for (std::int64_t gap : {kHour, 2 * kDay}) {
        MemoryModel model;
        model.Record(test::Answered(kT0, right.Id(), true, 1000));
        model.Record(test::Answered(kT0, wrong.Id(), true, 1000));
        model.Record(test::Answered(kT0 + gap, right.Id(), true, 1000));
        model.Record(test::Answered(kT0 + gap, wrong.Id(), false, 1000));
        for (std::int64_t later : {kHour, kDay, 10 * kDay}) {
            const std::int64_t now = kT0 + gap + later;
            EXPECT_LT(model.RecallNow(wrong, now), model.RecallNow(right, now))
                << "answered " << gap << " ms apart, asked " << later << " ms later";
        }
    }
}

TEST(MemoryModel, TheDayStartHourDecidesWhetherALateAnswerBelongsToTheEvening)
{
    // 22:00 and 01:30 the next night, in Berlin's winter.
    const std::int64_t evening = LocalMs(Date(2026, 1, 10), 22 * 60, 60);
    const std::int64_t night = LocalMs(Date(2026, 1, 11), 90, 60);
    struct Case {
        int hour;
        MemoryStep step;
    };
    for (const Case &c : {Case{4, MemoryStep::SameDay}, Case{2, MemoryStep::SameDay}, Case{1, MemoryStep::NextDay},
                          Case{0, MemoryStep::NextDay}}) {
        MemoryModel model({Fsrs::DefaultWeights, c.hour});
        AnswerRecord first = test::Answered(evening, 5, true, 1000);
        AnswerRecord second = test::Answered(night, 5, true, 1000);
        first.utcOffsetMinutes = second.utcOffsetMinutes = 60;
        model.Record(first);
        EXPECT_EQ(model.Record(second)->step, c.step) << "day from " << c.hour << ":00";
    }
}

TEST(MemoryModel, AClockThatWentBackADayIsTheSameDayAndGivesNoSecondLongTermUpdate)
{
    MemoryModel model;
    const std::vector<std::pair<std::int64_t, MemoryStep>> answers = {
        {kT0, MemoryStep::First},
        {kT0 + kDay, MemoryStep::NextDay},
        {kT0, MemoryStep::SameDay},          // the clock set back a day
        {kT0 + kDay + kHour, MemoryStep::SameDay}, // and right again: that day had its update
        {kT0 + 2 * kDay, MemoryStep::NextDay},
    };
    for (const auto &[atMs, step] : answers)
        EXPECT_EQ(model.Record(test::Answered(atMs, 6, true, 1000))->step, step) << (atMs - kT0) / kHour << " h";
    EXPECT_EQ(model.State(HandKind(6)).lastMs, kT0 + 2 * kDay);
}

TEST(MemoryModel, UsesTheWeightsItIsGiven)
{
    Fsrs::Weights weights = Fsrs::DefaultWeights;
    weights[3] = 5; // the Easy first answer's stability
    weights[20] = 0.5; // FSRS-5's decay: R(2, 1) = 9 / sqrt(119)
    MemoryModel model({weights, DefaultDayStartHour});
    model.SetState(HandKind(1), {true, 1, 5, kT0 - 2 * kDay, 0});
    EXPECT_NEAR(model.RecallNow(HandKind(1), kT0), 9 / std::sqrt(119.0), 1e-12);
    for (int i = 0; i < AnswerGrader::MinTimes; ++i)
        model.Record(test::Answered(kT0 + i, 100 + i, true, 1000));
    model.Record(test::Answered(kT0 + 100, 2, true, 300));
    EXPECT_EQ(model.State(HandKind(2)).stability, 5.0);
}

TEST(MemoryModel, RebuildStartsFromNothing)
{
    // Enough right answers for a reference time (an even number: the mean of
    // two middles), across days, one wrong.
    std::vector<AnswerRecord> rows;
    for (int i = 0; i < 41; ++i)
        rows.push_back(test::Answered(kT0 + (i / 10) * kDay + i * 1000, i % 7, i != 25, 1000 + 10 * i));
    MemoryModel fresh;
    fresh.Rebuild(rows);
    ASSERT_TRUE(fresh.Grader().ReferenceMs());

    // A model full of other answers: half timed as the rows, half between
    // the rows' two middle times (1190 and 1200).
    MemoryModel used;
    for (int i = 0; i < 150; ++i)
        used.Record(test::Answered(kT0 - 2 * kDay + i, i % 169, true, i % 2 ? 1195 : 1000 + 10 * (i % 40)));
    used.Rebuild(rows);
    for (int id = 0; id < HandKind::Count; ++id)
        EXPECT_EQ(used.State(HandKind(id)), fresh.State(HandKind(id))) << HandKind(id).Text();
    EXPECT_EQ(used.GradeCounts(), fresh.GradeCounts());
    EXPECT_EQ(used.Grader().ReferenceMs(), fresh.Grader().ReferenceMs());
    EXPECT_TRUE(fresh.State(HandKind(6)).seen);
    EXPECT_FALSE(fresh.State(HandKind(7)).seen);
}

// --- Evening sessions -----------------------------------------------------------

// A zone's offset: `winter` before a local clock reading, `summer` from then on.
struct Zone {
    const char *name;
    int winter;
    int summer;
    std::chrono::sys_days changeDate;
    int changeMinutes; // the local clock reading of the change, in winter time
};

const Zone kBerlin{"Berlin", 60, 120, Date(2026, 3, 29), 2 * 60};
const Zone kLondon{"London", 0, 60, Date(2026, 3, 29), 60};
const Zone kNewYork{"New York", -300, -240, Date(2026, 3, 8), 2 * 60};

// An answer in a session, by its local clock reading.
struct EveningAnswer {
    int session;
    std::chrono::sys_days evening; // the date the session started on
    int minute;                    // after that date's midnight; past 1440 is the next morning
    int second;
    int kind;
    bool right;
    int answerMs;
};

// Thirty sessions, one an evening through March 2026 with two evenings
// skipped, each starting between 22:30 and 00:30 (so some start earlier than
// 24 hours after the last, some run past midnight) and lasting 20 minutes: an
// answer every 25 seconds to one of a dozen kinds, some kinds left out each
// evening.
std::vector<EveningAnswer> Evenings()
{
    std::mt19937 rng(11);
    std::bernoulli_distribution right(0.8);
    std::lognormal_distribution<double> think(7.2, 0.4);
    std::vector<EveningAnswer> answers;
    for (int session = 0; session < 30; ++session) {
        const int date = session + (session >= 10 ? 2 : 0);
        const std::chrono::sys_days evening = Date(2026, 3, 1) + std::chrono::days{date};
        const int start = 22 * 60 + 30 + (session * 51) % 121;
        std::vector<int> kinds;
        for (int k = 0; k < 12; ++k)
            if ((session + k) % 7 != 0)
                kinds.push_back(k * 13 + 1);
        for (int i = 0; i < 48; ++i) {
            const int at = i * 25;
            answers.push_back({session, evening, start + at / 60, at % 60, kinds[std::size_t(i) % kinds.size()],
                               right(rng), int(think(rng))});
        }
    }
    return answers;
}

// The rows of those answers as given in a zone.
std::vector<AnswerRecord> RowsIn(const Zone &zone, const std::vector<EveningAnswer> &answers)
{
    std::vector<AnswerRecord> rows;
    for (const EveningAnswer &a : answers) {
        const std::int64_t local = LocalMs(a.evening, a.minute, 0) + a.second * 1000;
        const int offset = local < LocalMs(zone.changeDate, zone.changeMinutes, 0) ? zone.winter : zone.summer;
        AnswerRecord row = test::Answered(local - std::int64_t(offset) * kMinute, a.kind, a.right, a.answerMs);
        row.utcOffsetMinutes = offset;
        rows.push_back(row);
    }
    return rows;
}

TEST(MemoryModel, EveryKindsFirstAnswerOfAnEveningGetsTheLongTermUpdate)
{
    const std::vector<EveningAnswer> answers = Evenings();
    const std::vector<AnswerRecord> rows = RowsIn(kBerlin, answers);
    MemoryModel model;
    std::map<int, int> lastSession; // by kind
    int nextDayFirsts = 0;
    int longTermUpdates = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EveningAnswer &a = answers[i];
        const auto last = lastSession.find(a.kind);
        const MemoryStep expected = last == lastSession.end()         ? MemoryStep::First
                                    : last->second < a.session ? MemoryStep::NextDay
                                                               : MemoryStep::SameDay;
        lastSession[a.kind] = a.session;
        const std::optional<MemoryUpdate> update = model.Record(rows[i]);
        ASSERT_TRUE(update);
        EXPECT_EQ(update->step, expected) << "session " << a.session << ", " << a.minute / 60 << ":" << a.minute % 60
                                          << ", kind " << HandKind(a.kind).Text();
        nextDayFirsts += expected == MemoryStep::NextDay;
        longTermUpdates += update->step == MemoryStep::NextDay;
        if (update->step == MemoryStep::SameDay) {
            EXPECT_NE(update->grade, Grade::Easy);
        }
    }
    EXPECT_EQ(longTermUpdates, nextDayFirsts) << "of " << nextDayFirsts << " first answers on a later evening";
    EXPECT_GT(nextDayFirsts, 250);
}

// The same local evenings played in other zones, across the change to summer
// time (New York's three weeks before Europe's), and Berlin's very instants
// read with Moscow's offset (an hour or two later, still before 4:00), give
// the same memory to the bit.
TEST(MemoryModel, TheSameLocalEveningsGiveTheSameMemoryInEveryZone)
{
    const std::vector<EveningAnswer> answers = Evenings();
    MemoryModel berlin;
    berlin.Rebuild(RowsIn(kBerlin, answers));

    std::vector<AnswerRecord> moscow = RowsIn(kBerlin, answers);
    for (AnswerRecord &row : moscow)
        row.utcOffsetMinutes = 180;
    struct Case {
        const char *what;
        std::vector<AnswerRecord> rows;
    };
    const Case cases[] = {
        {kLondon.name, RowsIn(kLondon, answers)},
        {kNewYork.name, RowsIn(kNewYork, answers)},
        {"Berlin's instants at Moscow's offset", moscow},
    };
    for (const Case &c : cases) {
        MemoryModel other;
        other.Rebuild(c.rows);
        for (int id = 0; id < HandKind::Count; ++id) {
            const MemoryState &a = other.State(HandKind(id));
            const MemoryState &e = berlin.State(HandKind(id));
            EXPECT_EQ(a.seen, e.seen) << c.what << ", " << HandKind(id).Text();
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.stability), std::bit_cast<std::uint64_t>(e.stability))
                << c.what << ", " << HandKind(id).Text();
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.difficulty), std::bit_cast<std::uint64_t>(e.difficulty))
                << c.what << ", " << HandKind(id).Text();
            EXPECT_EQ(a.lastDay, e.lastDay) << c.what << ", " << HandKind(id).Text();
        }
        EXPECT_EQ(other.GradeCounts(), berlin.GradeCounts()) << c.what;
    }
}

// --- The model's text, kept beside history --------------------------------

// A player over `count` answers, several a day for weeks: wrong answers,
// times unknown or overlong, answers looked up or repeated, a change of
// offset, kinds left unseen.
std::vector<AnswerRecord> ScriptedAnswers(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, 150);
    std::bernoulli_distribution right(0.75);
    std::lognormal_distribution<double> think(7.4, 0.5);
    std::vector<AnswerRecord> rows;
    std::int64_t now = kT0;
    for (int i = 0; i < count; ++i) {
        now += i % 40 == 39 ? kDay : 2500;
        int ms = int(think(rng));
        if (i % 53 == 0)
            ms = i % 2 ? 0 : 90'000;
        // In this order: the draws are the same as in the answers' first form.
        const int id = kind(rng);
        const bool wasRight = right(rng);
        AnswerRecord row = test::Answered(now, id, wasRight, ms);
        row.utcOffsetMinutes = i < count / 2 ? 60 : 120;
        row.lookedUp = i % 17 == 5;
        row.repeated = i % 29 == 7;
        rows.push_back(row);
    }
    return rows;
}

// Bit for bit: == would let -0.0 pass for 0.0.
void ExpectSameBits(const MemoryModel &actual, const MemoryModel &expected)
{
    for (int id = 0; id < HandKind::Count; ++id) {
        const MemoryState &a = actual.State(HandKind(id));
        const MemoryState &e = expected.State(HandKind(id));
        EXPECT_EQ(a.seen, e.seen) << HandKind(id).Text();
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.stability), std::bit_cast<std::uint64_t>(e.stability))
            << HandKind(id).Text();
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.difficulty), std::bit_cast<std::uint64_t>(e.difficulty))
            << HandKind(id).Text();
        EXPECT_EQ(a.lastMs, e.lastMs) << HandKind(id).Text();
        EXPECT_EQ(a.lastDay, e.lastDay) << HandKind(id).Text();
    }
    EXPECT_EQ(actual.GradeCounts(), expected.GradeCounts());
    EXPECT_EQ(actual.Grader().RecentTimes(), expected.Grader().RecentTimes());
    EXPECT_EQ(actual.Grader().ReferenceMs(), expected.Grader().ReferenceMs());
}

// An empty model, a window not yet full (no reference), one that has gone
// round many times.
TEST(MemoryModelText, RestoresTheSameStatesGraderAndCounts)
{
    for (int count : {0, 12, 3000}) {
        SCOPED_TRACE(std::to_string(count) + " answers");
        const std::vector<AnswerRecord> rows = ScriptedAnswers(count, 5);
        MemoryModel original;
        original.Rebuild(rows);
        // A kind set by hand to values no answer gives, and a negative zero.
        original.SetState(HandKind(160), {true, 0.1 + 0.2, 1 + 1e-15, -1, -7});
        original.SetState(HandKind(161), {false, -0.0, 0, 0, 0});

        MemoryModel restored;
        restored.Record(test::Answered(kT0 - kDay, 3, true, 700)); // something to be replaced
        ASSERT_TRUE(restored.Restore(original.Text()));
        ExpectSameBits(restored, original);
        EXPECT_EQ(restored.Text(), original.Text());

        // The grader goes on as the original would: same grade at every time...
        for (int ms = 1; ms <= AnswerGrader::MaxValidMs; ++ms)
            ASSERT_EQ(restored.Grader().GradeOf(true, ms), original.Grader().GradeOf(true, ms)) << ms;
        // ... and after more answers, old times leaving the window in order.
        for (const AnswerRecord &row : ScriptedAnswers(250, 9)) {
            AnswerRecord later = row;
            later.atMs += 400 * kDay;
            ASSERT_EQ(restored.Record(later), original.Record(later));
        }
        ExpectSameBits(restored, original);
    }
}

TEST(AnswerGrader, RestoreRefusesWhatRecordWouldNotKeep)
{
    AnswerGrader grader = GraderAt1000();
    const std::vector<int> before = grader.RecentTimes();
    EXPECT_FALSE(grader.Restore(std::vector<int>(AnswerGrader::Window + 1, 1000)));
    for (int bad : {0, -1, 199, AnswerGrader::MaxValidMs + 1})
        EXPECT_FALSE(grader.Restore(std::vector<int>{1000, bad, 1000})) << bad;
    EXPECT_EQ(grader.RecentTimes(), before);
    EXPECT_EQ(grader.ReferenceMs(), 1000.0);
}

// The line of `text` that starts with `start`, replaced by `line`.
std::string WithLine(std::string text, const std::string &start, const std::string &line)
{
    const std::size_t at = text.starts_with(start) ? 0 : text.find('\n' + start);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line starts with " << start;
        return text;
    }
    const std::size_t from = at == 0 ? 0 : at + 1;
    return text.replace(from, text.find('\n', from) - from, line);
}

std::string TimesLine(int count, int ms)
{
    std::string line = "times " + std::to_string(count);
    for (int i = 0; i < count; ++i)
        line += " " + std::to_string(ms);
    return line;
}

// The weights line with weight `index` set to `value`, or without the last.
std::string WeightsLine(std::size_t index, double value, bool dropLast = false)
{
    Fsrs::Weights weights = Fsrs::DefaultWeights;
    if (index < weights.size())
        weights[index] = value;
    std::string line = "weights";
    for (std::size_t i = 0; i < weights.size() - (dropLast ? 1 : 0); ++i) {
        char buffer[32];
        line += ' ';
        line.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, weights[i]).ptr);
    }
    return line;
}

TEST(MemoryModelText, RefusesAnotherFormOrADamagedTextAndKeepsItsState)
{
    MemoryModel source;
    source.Rebuild(ScriptedAnswers(500, 3));
    const std::string good = source.Text();
    ASSERT_NE(good.find("\n5 1 "), std::string::npos) << "kind 5 must be seen for the cases below";
    ASSERT_NE(good.find("\n" + WeightsLine(99, 0) + "\n"), std::string::npos) << "the weights as the cases write them";
    ASSERT_NE(good.find("\ngrader 0.6 1.75 100 20 200 60000\n"), std::string::npos) << "the grader as the cases write it";
    struct Case {
        const char *what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another tag", WithLine(good, "tarvik-memory", "tarvik-memo " + std::to_string(MemoryModel::TextVersion))},
        {"another form", WithLine(good, "tarvik-memory", "tarvik-memory " + std::to_string(MemoryModel::TextVersion + 1))},
        {"another model", WithLine(good, "model", "model fsrs 5")},
        {"another weight", WithLine(good, "weights", WeightsLine(19, 0.0659))},
        {"another decay", WithLine(good, "weights", WeightsLine(20, 0.5))},
        {"a weight missing", WithLine(good, "weights", WeightsLine(99, 0, true))},
        {"another day start", WithLine(good, "day-start", "day-start 5")},
        {"another easy factor", WithLine(good, "grader", "grader 0.55 1.75 100 20 200 60000")},
        {"another hard factor", WithLine(good, "grader", "grader 0.6 2 100 20 200 60000")},
        {"another window", WithLine(good, "grader", "grader 0.6 1.75 50 20 200 60000")},
        {"another minimum count", WithLine(good, "grader", "grader 0.6 1.75 100 10 200 60000")},
        {"another shortest valid time", WithLine(good, "grader", "grader 0.6 1.75 100 20 100 60000")},
        {"another longest valid time", WithLine(good, "grader", "grader 0.6 1.75 100 20 200 30000")},
        {"the grader of the last form", WithLine(good, "grader", "grader 0.6 1.75 100 20 60000")},
        {"a count missing", WithLine(good, "grades", "grades 1 2 3")},
        {"a negative count", WithLine(good, "grades", "grades 1 -2 3 4")},
        {"too many times", WithLine(good, "times", TimesLine(AnswerGrader::Window + 1, 900))},
        {"an invalid time", WithLine(good, "times", "times 2 900 0")},
        {"a time too short to read", WithLine(good, "times", "times 2 900 150")},
        {"fewer times than said", WithLine(good, "times", "times 3 900 901")},
        {"a kind missing", WithLine(good, "kinds", "kinds 168")},
        {"kinds out of order", WithLine(good, "5 ", "6 1 3 5 0 0")},
        {"seen neither 0 nor 1", WithLine(good, "5 ", "5 2 3 5 0 0")},
        {"stability not a number", WithLine(good, "5 ", "5 1 nan 5 0 0")},
        {"stability below FSRS's floor", WithLine(good, "5 ", "5 1 0.0001 5 0 0")},
        {"difficulty above 10", WithLine(good, "5 ", "5 1 3 10.5 0 0")},
        {"a time that is no integer", WithLine(good, "5 ", "5 1 3 5 1.5 0")},
        {"a day that is no integer", WithLine(good, "5 ", "5 1 3 5 0 2.5")},
        {"a kind without its day", WithLine(good, "5 ", "5 1 3 5 0")},
        {"cut short", good.substr(0, good.size() - 20)},
        {"something after the end", good + "7\n"},
    };
    MemoryModel target;
    target.Rebuild(ScriptedAnswers(300, 4));
    const std::string before = target.Text();
    for (const Case &c : cases) {
        EXPECT_FALSE(target.Restore(c.text)) << c.what;
        EXPECT_EQ(target.Text(), before) << c.what;
    }
    EXPECT_TRUE(target.Restore(good)) << "the text the cases were made from";
}

// Models made with other parameters refuse each other's text and take their own.
TEST(MemoryModelText, IsTakenOnlyByAModelOfTheSameParameters)
{
    Fsrs::Weights fitted = Fsrs::DefaultWeights;
    fitted[8] = 1.9;
    const MemoryModel::Parameters parameters[] = {
        {},
        {fitted, DefaultDayStartHour},
        {Fsrs::DefaultWeights, 0},
    };
    for (const MemoryModel::Parameters &made : parameters) {
        MemoryModel source(made);
        source.Rebuild(ScriptedAnswers(200, 6));
        for (const MemoryModel::Parameters &taking : parameters) {
            MemoryModel target(taking);
            EXPECT_EQ(target.Restore(source.Text()), made == taking)
                << "made from hour " << made.dayStartHour << " w8 " << made.weights[8] << ", taken by hour "
                << taking.dayStartHour << " w8 " << taking.weights[8];
        }
    }
}

} // namespace
} // namespace tarvik
