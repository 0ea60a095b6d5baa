// The answer history on real files in the temporary folder.
//
// Record: one answer, one transaction, WAL with synchronous=NORMAL; beside it
// its floor, the same INSERT into a table with no index.
// Statistics: each query of the statistics window over a history of
// 1,000,000 answers (one a minute for about 694 days, 2,000 runs of 500),
// all of them together for each scope, opening the file, and the replay a
// scheduler does at start-up.
#include "history/History.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tarvik::AnswerRecord;
using tarvik::History;
using tarvik::HistoryState;
using tarvik::Scope;

constexpr std::int64_t StartMs = 1735689600000; // 2025-01-01T00:00:00Z
constexpr std::int64_t MinuteMs = 60'000;
constexpr std::int64_t DayMs = 86'400'000;
constexpr int Answers = 1'000'000;
constexpr int AnswersPerRun = 500;
constexpr std::int64_t LastMs = StartMs + std::int64_t(Answers - 1) * MinuteMs;

// A folder of the benchmark's own, removed at exit with all it holds. Made
// before anything that writes into it, so that it goes after them.
class BenchFolderOwner {
public:
    BenchFolderOwner()
        : m_path(fs::temp_directory_path() /
                 ("tarvik-history-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_path);
    }
    ~BenchFolderOwner()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path &Path() const { return m_path; }

private:
    fs::path m_path;
};

const fs::path &BenchFolder()
{
    static const BenchFolderOwner folder;
    return folder.Path();
}

// The 169 hand kinds and a group for each (the figures do not depend on
// which group a kind is in, only on there being nine).
struct Kinds {
    std::array<std::string, 169> names;
    std::array<int, 169> groups{};

    Kinds()
    {
        const char ranks[] = "AKQJT98765432";
        int n = 0;
        for (int high = 0; high < 13; ++high) {
            for (int low = high; low < 13; ++low) {
                if (high == low) {
                    names[n++] = std::string{ranks[high], ranks[low]};
                } else {
                    names[n++] = std::string{ranks[high], ranks[low], 's'};
                    names[n++] = std::string{ranks[high], ranks[low], 'o'};
                }
            }
        }
        for (int i = 0; i < 169; ++i)
            groups[i] = (i * 7) % 9;
    }
};

const Kinds &AllKinds()
{
    static const Kinds kinds;
    return kinds;
}

AnswerRecord RandomAnswer(std::mt19937 &random, std::int64_t atMs)
{
    const Kinds &kinds = AllKinds();
    const int kind = int(random() % 169);
    AnswerRecord answer;
    answer.atMs = atMs;
    answer.firstValue = 1 + int(random() % 13);
    answer.firstSuit = int(random() % 4);
    answer.secondValue = 1 + int(random() % 13);
    answer.secondSuit = int(random() % 4);
    answer.kind = kinds.names[kind];
    answer.trueGroup = kinds.groups[kind];
    answer.right = random() % 5 != 0;
    answer.answer = answer.right ? answer.trueGroup : int(random() % 9);
    answer.right = answer.answer == answer.trueGroup;
    answer.answerMs = 300 + std::int64_t(random() % 2000) + std::int64_t(random() % 2000);
    answer.filters = "zero-off,pairs,ace,weak";
    return answer;
}

bool Check(int rc, sqlite3 *db, const char *what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

// The million-answer file, made once: the schema by History itself, the rows
// in one transaction on a connection of our own.
struct MillionFile {
    fs::path path = BenchFolder() / "million.sqlite3";
    std::int64_t lastRun = 0;
    bool ok = false;

    MillionFile()
    {
        {
            History history;
            if (history.Open(path, StartMs) != HistoryState::Ok)
                return;
        }
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt *run = nullptr;
        sqlite3_stmt *insert = nullptr;
        ok = Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin") &&
             Check(sqlite3_prepare_v2(db, "INSERT INTO runs(started_ms) VALUES(?1)", -1, &run,
                                      nullptr),
                   db, "prepare run") &&
             Check(sqlite3_prepare_v2(
                       db,
                       "INSERT INTO answers(at_ms, first_value, first_suit, second_value,"
                       " second_suit, kind, true_group, answer_group, right, answer_ms, run_id,"
                       " filters) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
                       -1, &insert, nullptr),
                   db, "prepare answer");
        std::mt19937 random(12345);
        for (int i = 0; ok && i < Answers; ++i) {
            const std::int64_t atMs = StartMs + std::int64_t(i) * MinuteMs;
            if (i % AnswersPerRun == 0) {
                sqlite3_bind_int64(run, 1, atMs);
                ok = Check(sqlite3_step(run), db, "run");
                sqlite3_reset(run);
                lastRun = sqlite3_last_insert_rowid(db);
            }
            const AnswerRecord a = RandomAnswer(random, atMs);
            sqlite3_bind_int64(insert, 1, a.atMs);
            sqlite3_bind_int(insert, 2, a.firstValue);
            sqlite3_bind_int(insert, 3, a.firstSuit);
            sqlite3_bind_int(insert, 4, a.secondValue);
            sqlite3_bind_int(insert, 5, a.secondSuit);
            sqlite3_bind_text(insert, 6, a.kind.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 7, a.trueGroup);
            sqlite3_bind_int(insert, 8, a.answer);
            sqlite3_bind_int(insert, 9, a.right ? 1 : 0);
            sqlite3_bind_int64(insert, 10, a.answerMs);
            sqlite3_bind_int64(insert, 11, lastRun);
            sqlite3_bind_text(insert, 12, a.filters.c_str(), -1, SQLITE_TRANSIENT);
            ok = ok && Check(sqlite3_step(insert), db, "answer");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(run);
        sqlite3_finalize(insert);
        ok = ok && Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        sqlite3_close(db);
    }
};

const MillionFile &Million()
{
    static const MillionFile file;
    return file;
}

// The history over the million answers, opened once.
History &MillionHistory(benchmark::State &state)
{
    BenchFolder();
    static History history;
    static bool opened = false;
    if (!Million().ok) {
        state.SkipWithError("the million-answer file could not be made");
        return history;
    }
    if (!opened) {
        opened = history.Open(Million().path, LastMs) == HistoryState::Ok;
        if (history.CountAnswers() != Answers)
            state.SkipWithError("the million-answer file is not whole");
    }
    return history;
}

Scope ScopeFor(int which)
{
    switch (which) {
    case 1:
        return {LastMs - 30 * DayMs, std::nullopt};
    case 2:
        return {0, Million().lastRun};
    default:
        return {};
    }
}

void SetScopeLabel(benchmark::State &state)
{
    static const char *names[] = {"all time", "last 30 days", "this run (500)"};
    state.SetLabel(names[state.range(0)]);
}

// ---- Record ----

void Record(benchmark::State &state)
{
    const fs::path path = BenchFolder() / "record.sqlite3";
    fs::remove(path);
    History history;
    if (history.Open(path, StartMs) != HistoryState::Ok) {
        state.SkipWithError(history.StatusSentence().c_str());
        return;
    }
    history.StartRun(StartMs);
    std::mt19937 random(7);
    std::int64_t atMs = StartMs;
    for (auto _ : state) {
        if (!history.Record(RandomAnswer(random, atMs += 1000))) {
            state.SkipWithError(history.StatusSentence().c_str());
            break;
        }
    }
}

// The floor: the same settings and the same values into a table with no
// index, by a bare prepared statement.
void RecordFloor(benchmark::State &state)
{
    const fs::path path = BenchFolder() / "floor.sqlite3";
    fs::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE answers(id INTEGER PRIMARY KEY, at_ms, first_value, first_suit,"
                 " second_value, second_suit, kind, true_group, answer_group, right, answer_ms,"
                 " run_id, filters)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO answers(at_ms, first_value, first_suit, second_value,"
                       " second_suit, kind, true_group, answer_group, right, answer_ms, run_id,"
                       " filters) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
                       -1, &insert, nullptr);
    std::mt19937 random(7);
    std::int64_t atMs = StartMs;
    for (auto _ : state) {
        const AnswerRecord a = RandomAnswer(random, atMs += 1000);
        sqlite3_bind_int64(insert, 1, a.atMs);
        sqlite3_bind_int(insert, 2, a.firstValue);
        sqlite3_bind_int(insert, 3, a.firstSuit);
        sqlite3_bind_int(insert, 4, a.secondValue);
        sqlite3_bind_int(insert, 5, a.secondSuit);
        sqlite3_bind_text(insert, 6, a.kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 7, a.trueGroup);
        sqlite3_bind_int(insert, 8, a.answer);
        sqlite3_bind_int(insert, 9, a.right ? 1 : 0);
        sqlite3_bind_int64(insert, 10, a.answerMs);
        sqlite3_bind_int64(insert, 11, 1);
        sqlite3_bind_text(insert, 12, a.filters.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// ---- The statistics over a million answers ----

void OpenMillion(benchmark::State &state)
{
    if (!Million().ok) {
        state.SkipWithError("the million-answer file could not be made");
        return;
    }
    for (auto _ : state) {
        History history;
        if (history.Open(Million().path, LastMs) != HistoryState::Ok)
            state.SkipWithError(history.StatusSentence().c_str());
    }
}

void CountAnswers(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.CountAnswers(scope));
}

void ByKind(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.ByKind(scope));
}

void ByGroup(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.ByGroup(scope));
}

void Overview(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.Overview(scope));
}

void Confusion(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.Confusion(scope));
}

void ConfusionKinds(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.ConfusionKinds(1, 2, scope));
}

void ByDay(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.ByDay(30, LastMs, scope));
}

// What the statistics window asks for when it opens on a scope: the count,
// the overview (kinds, groups, confusion), one cell's kinds and 30 days.
void AllStatistics(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.CountAnswers(scope));
        benchmark::DoNotOptimize(history.Overview(scope));
        benchmark::DoNotOptimize(history.ConfusionKinds(1, 2, scope));
        benchmark::DoNotOptimize(history.ByDay(30, LastMs, scope));
    }
}

void ForEachAnswer(benchmark::State &state)
{
    History &history = MillionHistory(state);
    std::int64_t rows = 0;
    for (auto _ : state) {
        std::int64_t sum = 0;
        history.ForEachAnswer([&](const tarvik::AnswerTrace &trace) {
            sum += trace.answerMs + trace.right + std::int64_t(trace.kind.size());
            ++rows;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(rows);
}

// A scheduler that keeps a snapshot of its own state replays only the
// answers after it: here, the last day's 1,440.
void ReplayLastDay(benchmark::State &state)
{
    History &history = MillionHistory(state);
    std::int64_t rows = 0;
    for (auto _ : state) {
        std::int64_t sum = 0;
        history.ForEachAnswer(
            [&](const tarvik::AnswerTrace &trace) {
                sum += trace.answerMs;
                ++rows;
            },
            Scope{LastMs - DayMs + 1, std::nullopt});
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(rows);
}

// Discards what is written, so that the export's own cost is measured.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

void ExportCsv(benchmark::State &state)
{
    History &history = MillionHistory(state);
    NullBuffer buffer;
    std::ostream out(&buffer);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.ExportCsv(out));
}

} // namespace

BENCHMARK(Record);
BENCHMARK(RecordFloor);
BENCHMARK(OpenMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(CountAnswers)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ByKind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ByGroup)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Overview)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Confusion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfusionKinds)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ByDay)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(AllStatistics)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ForEachAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplayLastDay)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
