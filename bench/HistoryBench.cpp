// The answer history on real files in the temporary folder.
//
// Record: one answer, one transaction, WAL with synchronous=NORMAL; beside it
// its floor, the same INSERT into a table with no index.
// Statistics: each query of the statistics window over a history of
// 1,000,000 answers (one a minute for about 694 days, 2,000 runs of 500),
// all of them together for each scope, opening the file, and the replay a
// scheduler does at start-up.
#include "MillionAnswers.h"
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
using namespace tarvik::bench;
using tarvik::AnswerRecord;
using tarvik::History;
using tarvik::HistoryState;
using tarvik::Scope;



Scope ScopeFor(int which)
{
    switch (which) {
    case 1:
        return {.sinceMs = LastMs - 30 * DayMs};
    case 2:
        return {.runId = Million().lastRun};
    default:
        return {};
    }
}

std::string Why(const History &history)
{
    const tarvik::HistoryStatus status = history.Status();
    return "history state " + std::to_string(int(status.state)) + ": " + status.systemReason;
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
        state.SkipWithError(Why(history).c_str());
        return;
    }
    history.StartRun(StartMs);
    std::mt19937 random(7);
    std::int64_t atMs = StartMs;
    for (auto _ : state) {
        if (!history.Record(RandomAnswer(random, atMs += 1000))) {
            state.SkipWithError(Why(history).c_str());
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
                 " run_id, filters, chart_id, chart_fingerprint, truth_label, given_label, cell,"
                 " grading, random_number, utc_offset_minutes, looked_up, repeated)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, InsertAnswerSql, -1, &insert, nullptr);
    std::mt19937 random(7);
    std::int64_t atMs = StartMs;
    for (auto _ : state) {
        BindAnswer(insert, RandomAnswer(random, atMs += 1000), 1);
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
            state.SkipWithError(Why(history).c_str());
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

void ByTruth(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.ByTruth(scope));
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
        benchmark::DoNotOptimize(history.ConfusionKinds("1", "2", scope));
}

void ByDay(benchmark::State &state)
{
    History &history = MillionHistory(state);
    const Scope scope = ScopeFor(int(state.range(0)));
    SetScopeLabel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(history.ByDay(30, LastMs, 60, 4, scope));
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
        benchmark::DoNotOptimize(history.ConfusionKinds("1", "2", scope));
        benchmark::DoNotOptimize(history.ByDay(30, LastMs, 60, 4, scope));
    }
}

void ForEachAnswer(benchmark::State &state)
{
    History &history = MillionHistory(state);
    std::int64_t rows = 0;
    for (auto _ : state) {
        std::int64_t sum = 0;
        history.ForEachAnswer([&](const tarvik::AnswerRecord &answer) {
            sum += answer.answerMs + answer.right + answer.Kind().Id();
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
            [&](const tarvik::AnswerRecord &answer) {
                sum += answer.answerMs;
                ++rows;
            },
            Scope{.sinceMs = LastMs - DayMs + 1});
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
BENCHMARK(ByTruth)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Overview)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Confusion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfusionKinds)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ByDay)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(AllStatistics)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ForEachAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplayLastDay)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
