#pragma once

// A history of 1,000,000 answers for the benchmarks: one a minute for about
// 694 days from 2025-01-01, in runs of 500, with random hands and answers
// (a fixed seed). Made once per process in a folder of the process's own,
// removed at exit.
#include "history/History.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>

struct sqlite3_stmt;

namespace tarvik::bench {

constexpr std::int64_t StartMs = 1735689600000; // 2025-01-01T00:00:00Z
constexpr std::int64_t MinuteMs = 60'000;
constexpr std::int64_t DayMs = 86'400'000;
constexpr int Answers = 1'000'000;
constexpr int AnswersPerRun = 500;
constexpr std::int64_t LastMs = StartMs + std::int64_t(Answers - 1) * MinuteMs;

// The folder the benchmark's files go in.
const std::filesystem::path &BenchFolder();

// One random answer of the built-in chart at a time.
AnswerRecord RandomAnswer(std::mt19937 &random, std::int64_t atMs);

// Every column History writes for an answer, as a bare INSERT: ?1 ... ?22,
// bound by BindAnswer.
extern const char *const InsertAnswerSql;
void BindAnswer(sqlite3_stmt *insert, const AnswerRecord &answer, std::int64_t runId);

struct MillionFile {
    std::filesystem::path path;
    std::int64_t lastRun = 0;
    bool ok = false;
};

// The file, made on the first call: the schema by History itself, the rows
// in one transaction on a connection of its own.
const MillionFile &Million();

// The history over the million answers, opened once; the benchmark is
// skipped with the reason when the file cannot be made or is not whole.
History &MillionHistory(benchmark::State &state);

} // namespace tarvik::bench
