#include "SampleAnswer.h"
#include "TempFolder.h"
#include "history/History.h"
#include "history/PlayerDays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvik {
namespace {

using test::SampleAnswer;
using test::TempFolder;

constexpr std::int64_t Second = 1000;
constexpr std::int64_t Hour = 3600 * Second;
constexpr std::int64_t Day = 24 * Hour;
constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z
constexpr std::int64_t Day1 = Day0 + Day;
constexpr std::int64_t Day2 = Day0 + 2 * Day;

// A dozen answers over three days in two runs; every figure below is worked
// out by hand from this table.
//
//  #  when                kind  true answer  ms    run
//  1  day0 10:00:00       AKs   1    1  R    900   1
//  2  day0 10:00:05       AKs   1    2  W   1500   1
//  3  day0 10:00:10       QQ    1    1  R    700   1
//  4  day0 10:00:15       T9o   7    5  W   2100   1
//  5  day0 10:00:20       AKs   1    1  R   1200   1
//  6  day0 10:00:25       72o   0    0  R    400   1
//  7  day1 08:00:00       T9o   7    7  R   1600   2
//  8  day1 08:00:04       T9o   7    5  W   2500   2
//  9  day1 08:00:08       QQ    1    2  W   1000   2
// 10  day1 08:00:12       QQ    1    1  R    300   2
// 11  day2 23:59:59.999   AKs   1    2  W    800   2
// 12  day2 12:00:00       T9o   7    5  W   3000   2   (recorded after #11)
class HistoryStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(history.Open(folder / "history.sqlite3", Day0), HistoryState::Ok);
        run1 = history.StartRun(Day0 + 10 * Hour).value();
        Add(Day0 + 10 * Hour, "AKs", 1, 1, 900);
        Add(Day0 + 10 * Hour + 5 * Second, "AKs", 1, 2, 1500);
        Add(Day0 + 10 * Hour + 10 * Second, "QQ", 1, 1, 700);
        Add(Day0 + 10 * Hour + 15 * Second, "T9o", 7, 5, 2100);
        Add(Day0 + 10 * Hour + 20 * Second, "AKs", 1, 1, 1200);
        Add(Day0 + 10 * Hour + 25 * Second, "72o", 0, 0, 400);
        run2 = history.StartRun(Day1 + 8 * Hour).value();
        Add(Day1 + 8 * Hour, "T9o", 7, 7, 1600);
        Add(Day1 + 8 * Hour + 4 * Second, "T9o", 7, 5, 2500);
        Add(Day1 + 8 * Hour + 8 * Second, "QQ", 1, 2, 1000);
        Add(Day1 + 8 * Hour + 12 * Second, "QQ", 1, 1, 300);
        Add(Day2 + Day - 1, "AKs", 1, 2, 800);
        Add(Day2 + 12 * Hour, "T9o", 7, 5, 3000);
    }

    void Add(std::int64_t atMs, const char *kind, int truth, int answer, std::int64_t ms)
    {
        ASSERT_TRUE(history.Record(SampleAnswer(atMs, kind, truth, answer, ms)));
    }

    TempFolder folder;
    History history;
    std::int64_t run1 = 0;
    std::int64_t run2 = 0;
};

struct KindRow {
    std::string kind;
    std::int64_t answers, right, wrong;
    double median;
    std::int64_t last;
};

void ExpectKinds(const std::vector<KindStatistics> &actual, const std::vector<KindRow> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].kind);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].answers, expected[i].answers);
        EXPECT_EQ(actual[i].right, expected[i].right);
        EXPECT_EQ(actual[i].wrong, expected[i].wrong);
        EXPECT_DOUBLE_EQ(actual[i].medianAnswerMs, expected[i].median);
        EXPECT_EQ(actual[i].lastAnsweredMs, expected[i].last);
    }
}

TEST_F(HistoryStatisticsTest, PerKindAllTime)
{
    // Even counts take the mean of the middle two: AKs 800 900 | 1200 1500.
    ExpectKinds(history.ByKind(),
                {
                    {"72o", 1, 1, 0, 400, Day0 + 10 * Hour + 25 * Second},
                    {"AKs", 4, 2, 2, 1050, Day2 + Day - 1},
                    {"QQ", 3, 2, 1, 700, Day1 + 8 * Hour + 12 * Second},
                    {"T9o", 4, 1, 3, 2300, Day2 + 12 * Hour},
                });
}

TEST_F(HistoryStatisticsTest, PerKindThisRunAndSince)
{
    ExpectKinds(history.ByKind({.runId = run2}),
                {
                    {"AKs", 1, 0, 1, 800, Day2 + Day - 1},
                    {"QQ", 2, 1, 1, 650, Day1 + 8 * Hour + 12 * Second},
                    {"T9o", 3, 1, 2, 2500, Day2 + 12 * Hour},
                });
    // From #4 on: both runs, the first in part.
    ExpectKinds(history.ByKind({.sinceMs = Day0 + 10 * Hour + 15 * Second}),
                {
                    {"72o", 1, 1, 0, 400, Day0 + 10 * Hour + 25 * Second},
                    {"AKs", 2, 1, 1, 1000, Day2 + Day - 1},
                    {"QQ", 2, 1, 1, 650, Day1 + 8 * Hour + 12 * Second},
                    {"T9o", 4, 1, 3, 2300, Day2 + 12 * Hour},
                });
    // Both at once: run 2 from day 2 on.
    ExpectKinds(history.ByKind({.sinceMs = Day2, .runId = run2}),
                {
                    {"AKs", 1, 0, 1, 800, Day2 + Day - 1},
                    {"T9o", 1, 0, 1, 3000, Day2 + 12 * Hour},
                });
    EXPECT_TRUE(history.ByKind({.sinceMs = Day2 + Day}).empty());
}

// The statistics of one truth label, or an empty one when it has none.
LabelStatistics Label(const std::vector<LabelStatistics> &labels, const std::string &label)
{
    for (const LabelStatistics &stats : labels) {
        if (stats.label == label)
            return stats;
    }
    return {};
}

TEST_F(HistoryStatisticsTest, PerTruthLabel)
{
    const auto all = history.ByTruth();
    // Only the labels that have answers, in order of label.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].label, "0");
    EXPECT_EQ(all[1].label, "1");
    EXPECT_EQ(all[2].label, "7");
    EXPECT_EQ(Label(all, "0").answers, 1);
    EXPECT_DOUBLE_EQ(Label(all, "0").successRate, 1.0);
    EXPECT_DOUBLE_EQ(Label(all, "0").medianAnswerMs, 400);
    // Group 1: 300 700 800 [900] 1000 1200 1500.
    EXPECT_EQ(Label(all, "1").answers, 7);
    EXPECT_DOUBLE_EQ(Label(all, "1").successRate, 4.0 / 7.0);
    EXPECT_DOUBLE_EQ(Label(all, "1").medianAnswerMs, 900);
    EXPECT_EQ(Label(all, "7").answers, 4);
    EXPECT_DOUBLE_EQ(Label(all, "7").successRate, 0.25);
    EXPECT_DOUBLE_EQ(Label(all, "7").medianAnswerMs, 2300);
    for (const char *group : {"2", "3", "4", "5", "6", "8"}) {
        EXPECT_EQ(Label(all, group).answers, 0) << group;
        EXPECT_EQ(Label(all, group).successRate, 0) << group;
        EXPECT_EQ(Label(all, group).medianAnswerMs, 0) << group;
    }

    const auto run = history.ByTruth({.runId = run2});
    EXPECT_EQ(Label(run, "0").answers, 0);
    EXPECT_EQ(Label(run, "1").answers, 3);
    EXPECT_DOUBLE_EQ(Label(run, "1").successRate, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(Label(run, "1").medianAnswerMs, 800);
    EXPECT_EQ(Label(run, "7").answers, 3);
    EXPECT_DOUBLE_EQ(Label(run, "7").medianAnswerMs, 2500);
}

TEST_F(HistoryStatisticsTest, ConfusionMatrixAndTheKindsBehindACell)
{
    const ConfusionMatrix expected = {
        {"0", "0", 1}, {"1", "1", 4}, {"1", "2", 3}, {"7", "5", 3}, {"7", "7", 1}};
    EXPECT_EQ(history.Confusion(), expected);

    const ConfusionMatrix run1Only = {{"0", "0", 1}, {"1", "1", 3}, {"1", "2", 1}, {"7", "5", 1}};
    EXPECT_EQ(history.Confusion({.runId = run1}), run1Only);

    const auto cell = history.ConfusionKinds("1", "2");
    ASSERT_EQ(cell.size(), 2u);
    EXPECT_EQ(cell[0].kind, "AKs");
    EXPECT_EQ(cell[0].count, 2);
    EXPECT_EQ(cell[1].kind, "QQ");
    EXPECT_EQ(cell[1].count, 1);

    const auto run2Cell = history.ConfusionKinds("7", "5", {.runId = run2});
    ASSERT_EQ(run2Cell.size(), 1u);
    EXPECT_EQ(run2Cell[0].kind, "T9o");
    EXPECT_EQ(run2Cell[0].count, 2);
    EXPECT_TRUE(history.ConfusionKinds("3", "4").empty());

    // The same cells split by kind, as the overview gives them at once.
    const std::vector<KindConfusion> byKind = {
        {"72o", "0", "0", 1}, {"AKs", "1", "1", 2}, {"QQ", "1", "1", 2}, {"AKs", "1", "2", 2},
        {"QQ", "1", "2", 1},  {"T9o", "7", "5", 3}, {"T9o", "7", "7", 1}};
    EXPECT_EQ(history.Overview().kindConfusion, byKind);
    const std::vector<KindConfusion> run2ByKind = {
        {"QQ", "1", "1", 1}, {"AKs", "1", "2", 1}, {"QQ", "1", "2", 1}, {"T9o", "7", "5", 2}, {"T9o", "7", "7", 1}};
    EXPECT_EQ(history.Overview({.runId = run2}).kindConfusion, run2ByKind);
}

TEST_F(HistoryStatisticsTest, PerDayIncludesEmptyDaysAndTheLastMillisecond)
{
    // UTC days: no offset, days from midnight.
    const auto days = history.ByDay(4, Day2 + 15 * Hour, 0, 0);
    ASSERT_EQ(days.size(), 4u);
    const std::int64_t expected[4][3] = {
        {Day0 - Day, 0, 0},
        {Day0, 6, 4},
        {Day1, 4, 2},
        {Day2, 2, 0},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(days[i].dayStartMs, expected[i][0]) << i;
        EXPECT_EQ(days[i].answers, expected[i][1]) << i;
        EXPECT_EQ(days[i].right, expected[i][2]) << i;
    }
    // The window ends with the day holding "now": day 0 falls out.
    const auto lastTwo = history.ByDay(2, Day2, 0, 0);
    ASSERT_EQ(lastTwo.size(), 2u);
    EXPECT_EQ(lastTwo[0].answers, 4);
    EXPECT_EQ(lastTwo[1].answers, 2);
    const auto run1Days = history.ByDay(3, Day2, 0, 0, {.runId = run1});
    EXPECT_EQ(run1Days[0].answers, 6);
    EXPECT_EQ(run1Days[1].answers, 0);
    EXPECT_TRUE(history.ByDay(0, Day2, 0, 0).empty());
}

TEST_F(HistoryStatisticsTest, ForEachAnswerGoesInTimeOrderNotInsertionOrder)
{
    std::vector<std::int64_t> times;
    std::vector<std::string> kinds;
    std::int64_t rightCount = 0;
    std::int64_t totalMs = 0;
    ASSERT_TRUE(history.ForEachAnswer([&](const AnswerRecord &answer) {
        times.push_back(answer.atMs);
        kinds.push_back(answer.Kind().Text());
        rightCount += answer.right;
        totalMs += answer.answerMs;
    }));
    ASSERT_EQ(times.size(), 12u);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    // #12 (day 2 noon) comes before #11 (day 2's last millisecond).
    EXPECT_EQ(times[10], Day2 + 12 * Hour);
    EXPECT_EQ(kinds[10], "T9o");
    EXPECT_EQ(times[11], Day2 + Day - 1);
    EXPECT_EQ(kinds[11], "AKs");
    EXPECT_EQ(rightCount, 6);
    EXPECT_EQ(totalMs, 16000);
}

TEST_F(HistoryStatisticsTest, OverviewAgreesWithEachStatisticInEveryScope)
{
    const Scope scopes[] = {
        {},
        {.runId = run1},
        {.runId = run2},
        {.sinceMs = Day0 + 10 * Hour + 15 * Second},
        {.sinceMs = Day2, .runId = run2},
    };
    for (const Scope &scope : scopes) {
        SCOPED_TRACE(scope.sinceMs);
        const StatisticsOverview overview = history.Overview(scope);
        EXPECT_EQ(overview.answers, history.CountAnswers(scope));
        const auto kinds = history.ByKind(scope);
        ASSERT_EQ(overview.kinds.size(), kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            EXPECT_EQ(overview.kinds[i].kind, kinds[i].kind);
            EXPECT_EQ(overview.kinds[i].answers, kinds[i].answers);
            EXPECT_EQ(overview.kinds[i].medianAnswerMs, kinds[i].medianAnswerMs);
        }
        const auto truths = history.ByTruth(scope);
        ASSERT_EQ(overview.truths.size(), truths.size());
        for (std::size_t i = 0; i < truths.size(); ++i) {
            EXPECT_EQ(overview.truths[i].label, truths[i].label);
            EXPECT_EQ(overview.truths[i].answers, truths[i].answers);
            EXPECT_EQ(overview.truths[i].successRate, truths[i].successRate);
            EXPECT_EQ(overview.truths[i].medianAnswerMs, truths[i].medianAnswerMs);
        }
        EXPECT_EQ(overview.confusion, history.Confusion(scope));
    }
}

TEST_F(HistoryStatisticsTest, CountsByScope)
{
    EXPECT_EQ(history.CountAnswers(), 12);
    EXPECT_EQ(history.CountAnswers({.runId = run1}), 6);
    EXPECT_EQ(history.CountAnswers({.sinceMs = Day1}), 6);
    EXPECT_EQ(history.CountAnswers({.sinceMs = Day1 + 8 * Hour + 8 * Second, .runId = run2}), 4);
    EXPECT_EQ(history.CountAnswers({.runId = run2 + 1}), 0);
}

// The player's days: each answer on the date of its own clock, the day
// starting at the hour given. Answers at the first and the last millisecond
// of the window count; those a millisecond outside it do not.
TEST(HistoryDaysTest, TheDaysRunFromTheFirstToTheLastMillisecondOfThePlayersDays)
{
    const struct {
        int offsetMinutes;
        int dayStartHour;
    } cases[] = {{0, 0}, {0, 4}, {120, 4}, {-300, 4}, {330, 0}, {840, 4}, {-720, 23}};
    for (const auto &c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offsetMinutes) + " min, day from " +
                     std::to_string(c.dayStartHour) + " h");
        TempFolder folder;
        History history;
        ASSERT_EQ(history.Open(folder / "history.sqlite3", Day0), HistoryState::Ok);
        const auto add = [&](std::int64_t atMs, int offsetMinutes, bool right) {
            AnswerRecord answer = SampleAnswer(atMs, "AKs", 1, right ? 1 : 2, 900);
            answer.utcOffsetMinutes = offsetMinutes;
            ASSERT_TRUE(history.Record(answer));
        };
        // Three days up to the one holding now, noon of Day2 on the clock.
        const std::int64_t now = Day2 + 12 * Hour - c.offsetMinutes * 60'000LL;
        const std::int64_t today = PlayerDays::DayOf(now, c.offsetMinutes, c.dayStartHour);
        const std::int64_t first = PlayerDays::StartOf(today - 2, c.offsetMinutes, c.dayStartHour);
        const std::int64_t end = PlayerDays::StartOf(today + 1, c.offsetMinutes, c.dayStartHour);
        add(first - 1, c.offsetMinutes, true);     // the day before: out
        add(first, c.offsetMinutes, true);         // the first day's first millisecond
        add(first + Day - 1, c.offsetMinutes, false); // and its last
        add(end - 1, c.offsetMinutes, false);      // today's last millisecond
        add(end, c.offsetMinutes, true);           // tomorrow: out
        // Given an hour further east, its clock was already on the second
        // day; the same instant on the asking clock is the first day's.
        add(first + Day - 30 * 60'000, c.offsetMinutes + 60, true);

        const auto days = history.ByDay(3, now, c.offsetMinutes, c.dayStartHour);
        ASSERT_EQ(days.size(), 3u);
        const std::int64_t expected[3][4] = {
            // date, start, answers, right
            {today - 2, first, 2, 1},
            {today - 1, first + Day, 1, 1},
            {today, first + 2 * Day, 1, 0},
        };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(days[i].date, expected[i][0]) << i;
            EXPECT_EQ(days[i].dayStartMs, expected[i][1]) << i;
            EXPECT_EQ(days[i].answers, expected[i][2]) << i;
            EXPECT_EQ(days[i].right, expected[i][3]) << i;
        }
    }
}

// "The last N days" is N of the player's days: today and the N - 1 before,
// from the first millisecond of the first.
TEST(HistoryDaysTest, TheLastNDaysAreExactlyNPlayersDays)
{
    TempFolder folder;
    History history;
    ASSERT_EQ(history.Open(folder / "history.sqlite3", Day0), HistoryState::Ok);
    constexpr int Offset = 60;
    constexpr int StartHour = PlayerDays::DefaultDayStartHour;
    // 02:00 on the clock: still the day before, which began at 04:00.
    const std::int64_t now = Day2 + 30 * Day + 2 * Hour - Offset * 60'000LL;
    const std::int64_t today = PlayerDays::DayOf(now, Offset, StartHour);
    for (const int days : {1, 7, 30}) {
        const std::int64_t first = PlayerDays::StartOf(today - (days - 1), Offset, StartHour);
        for (const std::int64_t at : {first - 1, first}) {
            AnswerRecord answer = SampleAnswer(at, "QQ", 1, 1, 700);
            answer.utcOffsetMinutes = Offset;
            ASSERT_TRUE(history.Record(answer));
        }
    }
    const struct {
        int days;
        std::int64_t sinceMs; // worked out by hand: 04:00 on the clock, 03:00 UTC
        std::int64_t answers;
    } cases[] = {
        {1, Day2 + 29 * Day + 3 * Hour, 1},
        {7, Day2 + 23 * Day + 3 * Hour, 3},
        {30, Day2 + 3 * Hour, 5},
    };
    for (const auto &c : cases) {
        const std::int64_t since = PlayerDays::SinceLastDays(c.days, now, Offset, StartHour);
        EXPECT_EQ(since, c.sinceMs) << c.days << " days";
        EXPECT_EQ(history.CountAnswers({.sinceMs = since}), c.answers) << c.days << " days";
    }
}

} // namespace
} // namespace tarvik
