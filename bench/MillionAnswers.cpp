#include "MillionAnswers.h"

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

// The 169 hand kinds and a group for each (the figures do not depend on
// which group a kind is in, only on there being nine).
namespace {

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

} // namespace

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
