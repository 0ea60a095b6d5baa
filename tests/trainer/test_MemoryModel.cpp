#include "trainer/AnswerGrader.h"
#include "trainer/Fsrs.h"
#include "trainer/MemoryModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace tarvik {
namespace {

// The worked figures are given to six decimals.
constexpr double kTol = 1e-6;
constexpr std::int64_t kDay = Fsrs::MsPerDay;
constexpr std::int64_t kHour = kDay / 24;
// An arbitrary UTC start, so that no test leans on time zero.
constexpr std::int64_t kT0 = 1'765'000'000'000;

MemoryState Unseen()
{
    return {};
}

// The first answer was Good at kT0: S = 3.173, D = 5.282434.
MemoryState AfterFirstGood()
{
    return Fsrs::Apply(Unseen(), Grade::Good, kT0);
}

// --- The formulas against the worked numbers --------------------------------

struct FirstAnswerCase {
    Grade grade;
    double stability;
    double difficulty;
};

class FirstAnswer : public ::testing::TestWithParam<FirstAnswerCase> {};

TEST_P(FirstAnswer, StartsFromTheGradesInitialStabilityAndDifficulty)
{
    const FirstAnswerCase &c = GetParam();
    const MemoryState state = Fsrs::Apply(Unseen(), c.grade, kT0);
    EXPECT_TRUE(state.seen);
    EXPECT_EQ(state.lastMs, kT0);
    EXPECT_NEAR(state.stability, c.stability, kTol);
    EXPECT_NEAR(state.difficulty, c.difficulty, kTol);
}

INSTANTIATE_TEST_SUITE_P(Fsrs5, FirstAnswer,
                         ::testing::Values(FirstAnswerCase{Grade::Again, 0.40255, 7.194900},
                                           FirstAnswerCase{Grade::Hard, 1.18385, 6.488305},
                                           FirstAnswerCase{Grade::Good, 3.173, 5.282434},
                                           FirstAnswerCase{Grade::Easy, 15.69105, 3.224502}));

TEST(Fsrs, ForgettingCurveAndInterval)
{
    struct Case {
        double days;
        double stability;
        double r;
    };
    for (const Case &c : {Case{1, 1, 0.9}, Case{3.173, 3.173, 0.9}, Case{250, 250, 0.9}, Case{2, 1, 0.825029},
                          Case{3, 1, 0.766131}, Case{0, 5, 1.0}, Case{3, 3.173, 0.904698}})
        EXPECT_NEAR(Fsrs::Retrievability(c.days, c.stability), c.r, kTol) << c.days << " days at S " << c.stability;

    EXPECT_NEAR(Fsrs::Interval(0.9, 7.5), 7.5, kTol);
    // S * (81/19) * 0.5625, to six decimals.
    EXPECT_NEAR(Fsrs::Interval(0.8, 10), 23.980263, kTol);
}

struct LaterAnswerCase {
    Grade grade;
    double stability;
    double difficulty;
};

class ThreeDaysLater : public ::testing::TestWithParam<LaterAnswerCase> {};

TEST_P(ThreeDaysLater, UpdatesStabilityFromRecallAndDifficultyWithDampingAndReversion)
{
    const LaterAnswerCase &c = GetParam();
    const MemoryState state = Fsrs::Apply(AfterFirstGood(), c.grade, kT0 + 3 * kDay);
    EXPECT_NEAR(state.stability, c.stability, kTol);
    EXPECT_NEAR(state.difficulty, c.difficulty, kTol);
    EXPECT_EQ(state.lastMs, kT0 + 3 * kDay);
}

INSTANTIATE_TEST_SUITE_P(Fsrs5, ThreeDaysLater,
                         ::testing::Values(LaterAnswerCase{Grade::Good, 10.738926, 5.272968},
                                           LaterAnswerCase{Grade::Hard, 4.924512, 6.034950},
                                           LaterAnswerCase{Grade::Easy, 25.793605, 4.510986},
                                           LaterAnswerCase{Grade::Again, 1.055561, 6.796933}));

// Within a day recall is ignored and each grade scales S by its own factor;
// difficulty moves just as it does on a later day.
class SameDay : public ::testing::TestWithParam<LaterAnswerCase> {};

TEST_P(SameDay, ScalesStabilityByTheGradesFactor)
{
    const LaterAnswerCase &c = GetParam();
    for (std::int64_t later : {std::int64_t(0), kHour, kDay - 1}) {
        const MemoryState state = Fsrs::Apply(AfterFirstGood(), c.grade, kT0 + later);
        EXPECT_NEAR(state.stability, c.stability, kTol) << later << " ms later";
        EXPECT_NEAR(state.difficulty, c.difficulty, kTol) << later << " ms later";
    }
}

INSTANTIATE_TEST_SUITE_P(Fsrs5, SameDay,
                         ::testing::Values(LaterAnswerCase{Grade::Again, 1.589764, 6.796933},
                                           LaterAnswerCase{Grade::Hard, 2.664817, 6.034950},
                                           LaterAnswerCase{Grade::Good, 4.466858, 5.272968},
                                           LaterAnswerCase{Grade::Easy, 7.487502, 4.510986}));

TEST(Fsrs, ElapsedTimeCountsInWholeDaysAndABackwardClockAsTheSameDay)
{
    const MemoryState start = AfterFirstGood();
    // 1.9 days is one day: the same state as exactly one day later.
    EXPECT_EQ(Fsrs::Apply(start, Grade::Good, kT0 + kDay + 21 * kHour).stability,
              Fsrs::Apply(start, Grade::Good, kT0 + kDay).stability);
    EXPECT_NE(Fsrs::Apply(start, Grade::Good, kT0 + 2 * kDay).stability,
              Fsrs::Apply(start, Grade::Good, kT0 + kDay).stability);
    // The clock went back a week: same-day rule.
    EXPECT_NEAR(Fsrs::Apply(start, Grade::Good, kT0 - 7 * kDay).stability, 4.466858, kTol);
}

TEST(Fsrs, LapseNeverKeepsMoreThanTheCappedShareOfStability)
{
    // Low stability, forgotten for a year: the lapse formula alone would give
    // about 2.0 days, four times the old S; the cap holds it at S / e^(w17 w18).
    const MemoryState weak{true, 0.5, 1.0, kT0};
    const MemoryState state = Fsrs::Apply(weak, Grade::Again, kT0 + 365 * kDay);
    EXPECT_NEAR(state.stability, 0.5 / 1.407771, kTol);
}

TEST(Fsrs, StabilityAndDifficultyStayInBounds)
{
    // Again over and over within a day: S would fall below 0.01.
    MemoryState state = Fsrs::Apply(Unseen(), Grade::Again, kT0);
    for (int i = 0; i < 20; ++i)
        state = Fsrs::Apply(state, Grade::Again, kT0 + i);
    EXPECT_EQ(state.stability, Fsrs::MinStability);

    // Easy on the day recall reaches 0.9, again and again: S would pass 100 years.
    state = Fsrs::Apply(Unseen(), Grade::Easy, kT0);
    std::int64_t now = kT0;
    for (int i = 0; i < 30; ++i) {
        now += std::max<std::int64_t>(kDay, std::int64_t(state.stability) * kDay);
        state = Fsrs::Apply(state, Grade::Easy, now);
    }
    EXPECT_EQ(state.stability, Fsrs::MaxStability);
    // Each Easy would take D below 1.
    EXPECT_EQ(state.difficulty, 1.0);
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
                          Case{false, 0, Grade::Again}, Case{true, 1, Grade::Easy}, Case{true, 600, Grade::Easy},
                          Case{true, 601, Grade::Good}, Case{true, 1749, Grade::Good},
                          Case{true, 1750, Grade::Hard}, Case{true, 60'000, Grade::Hard},
                          // The player was away, or the time is unknown: no evidence of speed.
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
        grader.Record(true, 70'000);
    }
    EXPECT_FALSE(grader.ReferenceMs());
    EXPECT_EQ(grader.GradeOf(true, 10), Grade::Good);
    grader.Record(true, 1000);
    EXPECT_EQ(grader.GradeOf(true, 10), Grade::Easy);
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
        constexpr int kEdges[] = {1, 63, 64, 65, 127, 128, 59'999, 60'000};
        const int ms = i % 41 == 0 ? kEdges[i % 8] : i % 3 == 0 ? time(rng) : narrow(rng);
        grader.Record(r, ms);
        if (r && ms > 0 && ms <= 60'000) {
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
        EXPECT_EQ(model.Record({kT0 + i, i, true, 1000}), Grade::Good);
    // Its own fast time would make a reference, but only earlier ones count.
    EXPECT_EQ(model.Record({kT0 + 100, 40, true, 100}), Grade::Good);
    EXPECT_EQ(model.Record({kT0 + 101, 41, true, 100}), Grade::Easy);
    EXPECT_EQ(model.Record({kT0 + 102, 42, false, 100}), Grade::Again);
    const std::array<long long, 4> counts{1, 0, 20, 1};
    EXPECT_EQ(model.GradeCounts(), counts);
    EXPECT_NEAR(model.State(HandKind(41)).stability, 15.69105, kTol);
}

TEST(MemoryModel, IgnoresRowsWhoseKindIsNoKind)
{
    MemoryModel model;
    model.Record({kT0, 7, true, 1000});
    const MemoryModel before = model;
    for (int bad : {-1, 169, 1000})
        EXPECT_FALSE(model.Record({kT0 + kDay, bad, false, 500}));
    for (int id = 0; id < HandKind::Count; ++id)
        EXPECT_EQ(model.State(HandKind(id)), before.State(HandKind(id)));
    EXPECT_EQ(model.GradeCounts(), before.GradeCounts());
}

TEST(MemoryModel, RetrievabilityUsesFractionalDays)
{
    MemoryModel model;
    const HandKind a(3);
    const HandKind b(90);
    EXPECT_EQ(model.Retrievability(a, kT0), 0.0) << "never seen";
    model.SetState(a, {true, 10, 5, kT0 - 5 * kDay});
    model.SetState(b, {true, 1, 5, kT0 - 1 * kDay});
    // (1 + 19/162)^-0.5 = sqrt(162/181) = 0.946059; the memory-model notes
    // print 0.946063, a slip in the sixth decimal.
    EXPECT_NEAR(model.Retrievability(a, kT0), 0.946059, kTol);
    EXPECT_NEAR(model.Retrievability(b, kT0), 0.9, kTol);
    // Half a day at S = 1 is the same t / S as five days at S = 10.
    EXPECT_NEAR(model.Retrievability(b, kT0 - 12 * kHour), 0.946059, kTol);
    EXPECT_EQ(model.Retrievability(b, kT0 - 2 * kDay), 1.0) << "a clock behind the answer";
}

TEST(MemoryModel, AKindAnsweredWrongIsRecalledLessThanOneAnsweredRight)
{
    const HandKind right(20);
    const HandKind wrong(21);
    for (std::int64_t gap : {kHour, 2 * kDay}) {
        MemoryModel model;
        model.Record({kT0, right.Id(), true, 1000});
        model.Record({kT0, wrong.Id(), true, 1000});
        model.Record({kT0 + gap, right.Id(), true, 1000});
        model.Record({kT0 + gap, wrong.Id(), false, 1000});
        for (std::int64_t later : {kHour, kDay, 10 * kDay}) {
            const std::int64_t now = kT0 + gap + later;
            EXPECT_LT(model.Retrievability(wrong, now), model.Retrievability(right, now))
                << "answered " << gap << " ms apart, asked " << later << " ms later";
        }
    }
}

TEST(MemoryModel, RebuildStartsFromNothing)
{
    // Enough right answers for a reference time (an even number: the mean of
    // two middles), across days, one wrong.
    std::vector<KindAnswer> rows;
    for (int i = 0; i < 41; ++i)
        rows.push_back({kT0 + (i / 10) * kDay + i * 1000, i % 7, i != 25, 1000 + 10 * i});
    MemoryModel fresh;
    fresh.Rebuild(rows);
    ASSERT_TRUE(fresh.Grader().ReferenceMs());

    // A model full of other answers: half timed as the rows, half between
    // the rows' two middle times (1190 and 1200).
    MemoryModel used;
    for (int i = 0; i < 150; ++i)
        used.Record({kT0 - 2 * kDay + i, i % 169, true, i % 2 ? 1195 : 1000 + 10 * (i % 40)});
    used.Rebuild(rows);
    for (int id = 0; id < HandKind::Count; ++id)
        EXPECT_EQ(used.State(HandKind(id)), fresh.State(HandKind(id))) << HandKind(id).Text();
    EXPECT_EQ(used.GradeCounts(), fresh.GradeCounts());
    EXPECT_EQ(used.Grader().ReferenceMs(), fresh.Grader().ReferenceMs());
    EXPECT_TRUE(fresh.State(HandKind(6)).seen);
    EXPECT_FALSE(fresh.State(HandKind(7)).seen);
}

// --- The model's text, kept beside history --------------------------------

// A player over `count` answers, several a day for weeks: wrong answers,
// times unknown or overlong, kinds left unseen.
std::vector<KindAnswer> ScriptedAnswers(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, 150);
    std::bernoulli_distribution right(0.75);
    std::lognormal_distribution<double> think(7.4, 0.5);
    std::vector<KindAnswer> rows;
    std::int64_t now = kT0;
    for (int i = 0; i < count; ++i) {
        now += i % 40 == 39 ? kDay : 2500;
        int ms = int(think(rng));
        if (i % 53 == 0)
            ms = i % 2 ? 0 : 90'000;
        rows.push_back({now, kind(rng), right(rng), ms});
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
        const std::vector<KindAnswer> rows = ScriptedAnswers(count, 5);
        MemoryModel original;
        original.Rebuild(rows);
        // A kind set by hand to values no answer gives, and a negative zero.
        original.SetState(HandKind(160), {true, 0.1 + 0.2, 1 + 1e-15, -1});
        original.SetState(HandKind(161), {false, -0.0, 0, 0});

        MemoryModel restored;
        restored.Record({kT0 - kDay, 3, true, 700}); // something to be replaced
        ASSERT_TRUE(restored.Restore(original.Text()));
        ExpectSameBits(restored, original);
        EXPECT_EQ(restored.Text(), original.Text());

        // The grader goes on as the original would: same grade at every time...
        for (int ms = 1; ms <= AnswerGrader::MaxValidMs; ++ms)
            ASSERT_EQ(restored.Grader().GradeOf(true, ms), original.Grader().GradeOf(true, ms)) << ms;
        // ... and after more answers, old times leaving the window in order.
        for (const KindAnswer &row : ScriptedAnswers(250, 9)) {
            const KindAnswer later{row.atMs + 400 * kDay, row.kind, row.right, row.answerMs};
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
    for (int bad : {0, -1, AnswerGrader::MaxValidMs + 1})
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

TEST(MemoryModelText, RefusesAnotherFormOrADamagedTextAndKeepsItsState)
{
    MemoryModel source;
    source.Rebuild(ScriptedAnswers(500, 3));
    const std::string good = source.Text();
    ASSERT_NE(good.find("\n5 1 "), std::string::npos) << "kind 5 must be seen for the cases below";
    const std::string version = "tarvik-memory " + std::to_string(MemoryModel::TextVersion);
    struct Case {
        const char *what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another tag", WithLine(good, "tarvik-memory", "tarvik-memo " + std::to_string(MemoryModel::TextVersion))},
        {"another form", WithLine(good, "tarvik-memory", "tarvik-memory " + std::to_string(MemoryModel::TextVersion + 1))},
        {"other FSRS parameters", WithLine(good, "fsrs", "fsrs " + std::to_string(Fsrs::ParameterVersion + 1))},
        {"another easy factor", WithLine(good, "grader", "grader 0.55 1.75 100 20 60000")},
        {"another window", WithLine(good, "grader", "grader 0.6 1.75 50 20 60000")},
        {"a count missing", WithLine(good, "grades", "grades 1 2 3")},
        {"a negative count", WithLine(good, "grades", "grades 1 -2 3 4")},
        {"too many times", WithLine(good, "times", TimesLine(AnswerGrader::Window + 1, 900))},
        {"an invalid time", WithLine(good, "times", "times 2 900 0")},
        {"fewer times than said", WithLine(good, "times", "times 3 900 901")},
        {"a kind missing", WithLine(good, "kinds", "kinds 168")},
        {"kinds out of order", WithLine(good, "5 ", "6 1 3 5 0")},
        {"seen neither 0 nor 1", WithLine(good, "5 ", "5 2 3 5 0")},
        {"stability not a number", WithLine(good, "5 ", "5 1 nan 5 0")},
        {"stability below FSRS's floor", WithLine(good, "5 ", "5 1 0.001 5 0")},
        {"difficulty above 10", WithLine(good, "5 ", "5 1 3 10.5 0")},
        {"a time that is no integer", WithLine(good, "5 ", "5 1 3 5 1.5")},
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

} // namespace
} // namespace tarvik
