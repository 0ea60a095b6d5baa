#include "history/History.h"
#include "history/TempFolder.h"
#include "session/HistoryCommands.h"
#include "session/TextFile.h"
#include "support/ManualClock.h"
#include "trainer/BuiltInCharts.h"
#include "trainer/HandKind.h"
#include "trainer/MemoryModel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik {
namespace {

constexpr std::int64_t kT0 = 1797206400000; // 2026-12-14T00:00:00Z
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

AnswerRecord HandGroupsAnswer(std::int64_t atMs, int kind, bool right, int answerMs)
{
    AnswerRecord record;
    record.atMs = atMs;
    record.chartId = BuiltInCharts::HandGroupsId;
    record.hand = HandKind(kind).OrderedHands().front();
    record.truth = 1;
    record.given = right ? 1 : 2;
    record.truthLabel = "1";
    record.givenLabel = right ? "1" : "2";
    record.right = right;
    record.answerMs = answerMs;
    record.filters = "uniform";
    return record;
}

std::string Read(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows of a kinds export, each by "chart_id kind", as field lists.
std::map<std::string, std::vector<std::string>> KindRows(const std::string &csv)
{
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, ',');)
            fields.push_back(field);
        if (line.back() == ',')
            fields.emplace_back();
        rows[fields.at(0) + ' ' + fields.at(1)] = fields;
    }
    return rows;
}

// An answers export with its third column, the run, left out.
std::string WithoutRuns(const std::string &csv)
{
    std::istringstream lines(csv);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t second = line.find(',', line.find(',') + 1);
        const std::size_t third = line.find(',', second + 1);
        kept += line.substr(0, second) + line.substr(third) + '\n';
    }
    return kept;
}

class HistoryCommands : public ::testing::Test {
protected:
    void Fill(const std::filesystem::path &file, const std::vector<AnswerRecord> &answers)
    {
        History history;
        ASSERT_EQ(history.Open(file, clock.NowMs()), HistoryState::Ok);
        history.StartRun(answers.empty() ? clock.NowMs() : answers.front().atMs);
        for (const AnswerRecord &answer : answers)
            ASSERT_TRUE(history.Record(answer));
    }

    test::TempFolder folder;
    test::ManualClock clock{kT0 + 60 * kDay};
};

// Twenty fast right answers to AA within a minute or so: the memory gives
// it no more than one Easy first answer would (w3, about 8.3 days).
TEST_F(HistoryCommands, KindsShowAQuicklyRepeatedKindNoStrongerThanOneEasyAnswer)
{
    const int aces = HandKind::AtCell(0, 0).Id();
    std::vector<AnswerRecord> answers;
    for (int i = 0; i < 20; ++i)
        answers.push_back(HandGroupsAnswer(kT0 + 20 * kMinute + i * 3000, aces, true, 900));
    Fill(folder / "history.sqlite3", answers);
    clock.now = kT0 + 21 * kMinute;

    ASSERT_TRUE(ExportKinds(folder / "history.sqlite3", {folder / "kinds.csv", nullptr}, clock));
    const auto rows = KindRows(Read(folder / "kinds.csv"));
    EXPECT_EQ(rows.size(), std::size_t(HandKind::Count)) << "one row per kind of the one chart";
    const std::vector<std::string> &aa = rows.at("hand-groups AA");
    ASSERT_EQ(aa.size(), 9u);
    EXPECT_EQ(aa[2], "20");
    EXPECT_EQ(aa[3], "20");
    EXPECT_EQ(aa[4], "900");
    const double stability = std::stod(aa[5]);
    EXPECT_GT(stability, 0.0);
    EXPECT_LE(stability, MemoryModel().UsedParameters().weights[3] + 0.001);
    EXPECT_FALSE(aa[8].empty()) << "a due date";
    EXPECT_TRUE(rows.at("hand-groups KK")[5].empty()) << "no memory for a kind never answered";
}

// Thirty evenings of drill, exported on one machine and imported on
// another: the same answers, nothing twice, and every next-day answer
// replayed from the imported history gets the long-term update.
TEST_F(HistoryCommands, AnswersExportedAndImportedElsewhereAreTheSameAndImportingTwiceAddsNothing)
{
    std::vector<AnswerRecord> answers;
    for (int day = 0; day < 30; ++day) {
        // Evenings between 19:00 and 21:00, earlier some days than others.
        std::int64_t at = kT0 + day * kDay + 19 * 60 * kMinute + (day * 37 % 120) * kMinute;
        for (int i = 0; i < 40; ++i, at += 30'000)
            answers.push_back(HandGroupsAnswer(at, (day * 7 + i) % 12, i % 5 != 0, 1500 + i * 10));
    }
    Fill(folder / "laptop.sqlite3", answers);
    ASSERT_TRUE(ExportAnswers(folder / "laptop.sqlite3", {folder / "answers.csv", nullptr}, clock));

    const HistoryCommandResult first = ImportAnswers(folder / "desktop.sqlite3", folder / "answers.csv", clock);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.count, std::int64_t(answers.size()));
    const HistoryCommandResult again = ImportAnswers(folder / "desktop.sqlite3", folder / "answers.csv", clock);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.import.added, 0);
    EXPECT_EQ(again.import.duplicates, std::int64_t(answers.size()));

    ASSERT_TRUE(ExportAnswers(folder / "desktop.sqlite3", {folder / "again.csv", nullptr}, clock));
    // The same rows but for the run, which is each history's own.
    EXPECT_EQ(WithoutRuns(Read(folder / "again.csv")), WithoutRuns(Read(folder / "answers.csv")));

    History desktop;
    ASSERT_EQ(desktop.Open(folder / "desktop.sqlite3", clock.NowMs()), HistoryState::Ok);
    MemoryModel memory;
    std::map<int, std::int64_t> lastDayOf;
    int nextDayAnswers = 0, longTerm = 0;
    ASSERT_TRUE(desktop.ForEachAnswer([&](const AnswerRecord &answer) {
        const std::optional<MemoryUpdate> update = memory.Record(answer);
        ASSERT_TRUE(update);
        const std::int64_t day = (answer.atMs - kT0) / kDay;
        const auto last = lastDayOf.find(answer.Kind().Id());
        if (last != lastDayOf.end() && last->second < day) {
            ++nextDayAnswers;
            longTerm += update->step == MemoryStep::NextDay;
        }
        lastDayOf[answer.Kind().Id()] = day;
    }));
    EXPECT_GT(nextDayAnswers, 300);
    EXPECT_EQ(longTerm, nextDayAnswers);
}

TEST_F(HistoryCommands, AFaultyLineImportsNothingAndNamesTheLine)
{
    Fill(folder / "laptop.sqlite3", {HandGroupsAnswer(kT0, 0, true, 900), HandGroupsAnswer(kT0 + 5000, 1, false, 900)});
    ASSERT_TRUE(ExportAnswers(folder / "laptop.sqlite3", {folder / "answers.csv", nullptr}, clock));
    std::string text = Read(folder / "answers.csv");
    text += "not,an,answer\r\n";
    ASSERT_FALSE(WriteFileAtomically(folder / "broken.csv", text, Overwrite::Replace));

    const HistoryCommandResult result = ImportAnswers(folder / "desktop.sqlite3", folder / "broken.csv", clock);
    EXPECT_EQ(result.fault, HistoryCommandResult::Fault::Import);
    EXPECT_EQ(result.import.line, 4);
    History desktop;
    ASSERT_EQ(desktop.Open(folder / "desktop.sqlite3", clock.NowMs()), HistoryState::Ok);
    EXPECT_EQ(desktop.CountAnswers(), 0);
}

// What cannot be used is refused, each with what the command line words.
TEST_F(HistoryCommands, RefusesWhatItCannotUseAndTouchesNothingBeside)
{
    Fill(folder / "history.sqlite3", {HandGroupsAnswer(kT0, 0, true, 900)});
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

    const HistoryCommandResult pipeHistory = ExportAnswers(folder / "pipe", {folder / "out.csv", nullptr}, clock);
    EXPECT_EQ(pipeHistory.fault, HistoryCommandResult::Fault::History);
    EXPECT_EQ(pipeHistory.status.problem, FileProblem::NotARegularFile);
    EXPECT_FALSE(std::filesystem::exists(folder / "pipe-journal"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.csv"));

    const HistoryCommandResult noFolder =
        ExportKinds(folder / "history.sqlite3", {folder / "missing" / "kinds.csv", nullptr}, clock);
    EXPECT_EQ(noFolder.fault, HistoryCommandResult::Fault::Output);
    EXPECT_TRUE(noFolder.io);

    const HistoryCommandResult pipeInput = ImportAnswers(folder / "history.sqlite3", folder / "pipe", clock);
    EXPECT_EQ(pipeInput.fault, HistoryCommandResult::Fault::Input);

    const HistoryCommandResult missing = ImportAnswers(folder / "history.sqlite3", folder / "none.csv", clock);
    EXPECT_EQ(missing.fault, HistoryCommandResult::Fault::Input);
    EXPECT_EQ(missing.io, std::errc::no_such_file_or_directory);
}

TEST_F(HistoryCommands, ExportWritesToStandardOutputForADash)
{
    Fill(folder / "history.sqlite3", {HandGroupsAnswer(kT0, 0, true, 900)});
    std::ostringstream out;
    ASSERT_TRUE(ExportAnswers(folder / "history.sqlite3", {{}, &out}, clock));
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

} // namespace
} // namespace tarvik
