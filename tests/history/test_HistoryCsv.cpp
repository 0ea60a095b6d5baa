#include "SampleAnswer.h"
#include "TempFolder.h"
#include "history/CsvWriter.h"
#include "history/History.h"
#include "history/UtcTime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace tarvik {
namespace {

using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z

AnswerRecord Answer(std::int64_t atMs, int v1, int s1, int v2, int s2, const char *kind,
                    int truth, int answer, std::int64_t ms, const char *filters)
{
    AnswerRecord record;
    record.atMs = atMs;
    record.firstValue = v1;
    record.firstSuit = s1;
    record.secondValue = v2;
    record.secondSuit = s2;
    record.kind = kind;
    record.trueGroup = truth;
    record.answer = answer;
    record.right = truth == answer;
    record.answerMs = ms;
    record.filters = filters;
    return record;
}

TEST(HistoryCsvTest, ExportMatchesTheGoldenFile)
{
    TempFolder folder;
    History history;
    ASSERT_EQ(history.Open(folder / "history.sqlite3", Day0), HistoryState::Ok);
    // One answer before any run, and one recorded last but earliest in time.
    ASSERT_TRUE(history.Record(
        Answer(Day0 + 5, 1, 0, 13, 0, "AKs", 1, 1, 812, "zero-off,pairs,ace,weak")));
    ASSERT_TRUE(history.StartRun(Day0 + 36'000'000).has_value());
    ASSERT_TRUE(history.Record(
        Answer(Day0 + 36'000'123, 10, 2, 9, 1, "T9o", 7, 5, 2345, "pairs,\"ace\"")));
    ASSERT_TRUE(history.Record(
        Answer(Day0 + 36'001'000, 12, 1, 12, 3, "QQ", 1, 1, 600, "mode\r\nline")));
    ASSERT_TRUE(history.Record(Answer(Day0 + 1, 7, 2, 2, 3, "72o", 0, 0, 400, "")));

    std::ostringstream csv;
    ASSERT_TRUE(history.ExportCsv(csv));
    std::ifstream golden(TARVIK_HISTORY_GOLDEN_DIR "/export.csv", std::ios::binary);
    ASSERT_TRUE(golden) << "missing golden file";
    const std::string expected{std::istreambuf_iterator<char>(golden), {}};
    EXPECT_EQ(csv.str(), expected);
}

TEST(HistoryCsvTest, AnEmptyHistoryExportsTheHeaderAlone)
{
    TempFolder folder;
    History history;
    ASSERT_EQ(history.Open(folder / "history.sqlite3", Day0), HistoryState::Ok);
    std::ostringstream csv;
    ASSERT_TRUE(history.ExportCsv(csv));
    EXPECT_EQ(csv.str(), "time,run,first_value,first_suit,second_value,second_suit,kind,group,"
                         "answer,right,answer_ms,filters\r\n");
}

TEST(HistoryCsvWriterTest, QuotesOnlyWhatNeedsIt)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"lf\nhere", "\"lf\nhere\""},
        {" spaced ", " spaced "},
    };
    for (const auto &[field, expected] : cases) {
        std::ostringstream out;
        CsvWriter csv(out);
        csv.Field(field);
        csv.Field(std::int64_t(-7));
        csv.EndRow();
        EXPECT_EQ(out.str(), expected + ",-7\r\n") << field;
    }
}

TEST(HistoryUtcTimeTest, FormatsAndDaysAcrossTheBoundaries)
{
    const struct {
        std::int64_t ms;
        const char *iso;
        const char *stamp;
        std::int64_t dayStart;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z", "19700101-000000", 0},
        {Day0 + 36'000'123, "2026-12-14T10:00:00.123Z", "20261214-100000", Day0},
        {Day0 - 1, "2026-12-13T23:59:59.999Z", "20261213-235959", Day0 - 86'400'000},
        // A leap day, and a time before the epoch, which floors to the day before.
        {951'782'400'000, "2000-02-29T00:00:00.000Z", "20000229-000000", 951'782'400'000},
        {-1, "1969-12-31T23:59:59.999Z", "19691231-235959", -86'400'000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UtcTime::Iso8601(c.ms), c.iso) << c.ms;
        EXPECT_EQ(UtcTime::FileStamp(c.ms), c.stamp) << c.ms;
        EXPECT_EQ(UtcTime::DayStart(c.ms), c.dayStart) << c.ms;
    }
}

} // namespace
} // namespace tarvik
