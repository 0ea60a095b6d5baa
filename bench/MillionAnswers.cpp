#include "MillionAnswers.h"

#include "trainer/BuiltInCharts.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace tarvik::bench {

namespace fs = std::filesystem;

namespace {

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

} // namespace

const fs::path &BenchFolder()
{
    static const BenchFolderOwner folder;
    return folder.Path();
}

// A group for each of the 169 hand kinds (the figures do not depend on which
// group a kind is in, only on there being nine).
AnswerRecord RandomAnswer(std::mt19937 &random, std::int64_t atMs)
{
    static const std::string fingerprint = BuiltInCharts::HandGroups().Fingerprint();
    const HandKind kind(int(random() % HandKind::Count));
    const auto hands = kind.OrderedHands();
    AnswerRecord answer;
    answer.atMs = atMs;
    answer.utcOffsetMinutes = 60;
    answer.chartId = BuiltInCharts::HandGroupsId;
    answer.chartFingerprint = fingerprint;
    answer.hand = hands[random() % hands.size()];
    answer.truth = (kind.Id() * 7) % 9;
    const bool right = random() % 5 != 0;
    answer.given = right ? answer.truth : int(random() % 9);
    answer.right = answer.given == answer.truth;
    answer.truthLabel = std::to_string(answer.truth);
    answer.givenLabel = std::to_string(answer.given);
    answer.answerMs = 300 + std::int64_t(random() % 2000) + std::int64_t(random() % 2000);
    answer.filters = "zero-off,pairs,ace,weak";
    return answer;
}

const char *const InsertAnswerSql =
    "INSERT INTO answers(at_ms, utc_offset_minutes, chart_id, chart_fingerprint, first_value,"
    " first_suit, second_value, second_suit, true_group, answer_group, truth_label, given_label,"
    " cell, grading, random_number, right, answer_ms, looked_up, repeated, filters, run_id, kind)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18,"
    " ?19, ?20, ?21, ?22)";

void BindAnswer(sqlite3_stmt *insert, const AnswerRecord &a, std::int64_t runId)
{
    const auto text = [insert](int index, const std::string &value) {
        sqlite3_bind_text(insert, index, value.c_str(), -1, SQLITE_TRANSIENT);
    };
    sqlite3_bind_int64(insert, 1, a.atMs);
    sqlite3_bind_int(insert, 2, a.utcOffsetMinutes);
    text(3, a.chartId);
    text(4, a.chartFingerprint);
    sqlite3_bind_int(insert, 5, a.hand.first.value);
    sqlite3_bind_int(insert, 6, int(a.hand.first.suit));
    sqlite3_bind_int(insert, 7, a.hand.second.value);
    sqlite3_bind_int(insert, 8, int(a.hand.second.suit));
    sqlite3_bind_int(insert, 9, a.truth);
    sqlite3_bind_int(insert, 10, a.given);
    text(11, a.truthLabel);
    text(12, a.givenLabel);
    text(13, a.cell);
    sqlite3_bind_int(insert, 14, int(a.grading));
    sqlite3_bind_int(insert, 15, a.randomNumber);
    sqlite3_bind_int(insert, 16, a.right ? 1 : 0);
    sqlite3_bind_int64(insert, 17, a.answerMs);
    sqlite3_bind_int(insert, 18, a.lookedUp ? 1 : 0);
    sqlite3_bind_int(insert, 19, a.repeated ? 1 : 0);
    text(20, a.filters);
    sqlite3_bind_int64(insert, 21, runId);
    text(22, a.Kind().Text());
}

namespace {

bool Check(int rc, sqlite3 *db, const char *what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

// The million-answer file, made once: the schema by History itself, the rows
// in one transaction on a connection of our own.
MillionFile MakeMillion()
{
    MillionFile file;
    file.path = BenchFolder() / "million.sqlite3";
    fs::path &path = file.path;
    std::int64_t &lastRun = file.lastRun;
    bool &ok = file.ok;
    {
        {
            History history;
            if (history.Open(path, StartMs) != HistoryState::Ok)
                return file;
        }
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt *run = nullptr;
        sqlite3_stmt *insert = nullptr;
        ok = Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin") &&
             Check(sqlite3_prepare_v2(db, "INSERT INTO runs(started_ms) VALUES(?1)", -1, &run,
                                      nullptr),
                   db, "prepare run") &&
             Check(sqlite3_prepare_v2(db, InsertAnswerSql, -1, &insert, nullptr),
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
            BindAnswer(insert, RandomAnswer(random, atMs), lastRun);
            ok = ok && Check(sqlite3_step(insert), db, "answer");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(run);
        sqlite3_finalize(insert);
        ok = ok && Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        sqlite3_close(db);
    }
    return file;
}

} // namespace

const MillionFile &Million()
{
    static const MillionFile file = MakeMillion();
    return file;
}

History &MillionHistory(benchmark::State &state)
{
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

} // namespace tarvik::bench
