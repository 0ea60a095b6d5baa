#include "RawDatabase.h"
#include "SampleAnswer.h"
#include "DescribeStatus.h"
#include "TempFolder.h"
#include "history/History.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarvik {
namespace {

using test::RawDatabase;
using test::SampleAnswer;
using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000; // 2026-12-14T00:00:00Z

// The writer: records answers 0, 1, 2, ... (the number in answer_ms) and
// reports each through the pipe once Record() has returned.
[[noreturn]] void Writer(const std::filesystem::path &file, std::int64_t startMs, int report)
{
    History history;
    if (history.Open(file, Day0) != HistoryState::Ok)
        ::_exit(2);
    history.StartRun(startMs);
    for (std::int64_t i = 0; i < 10'000'000; ++i) {
        if (!history.Record(SampleAnswer(startMs + i, "AKs", 1, i % 3 == 0 ? 2 : 1, i)))
            ::_exit(3);
        if (::write(report, &i, sizeof i) != sizeof i)
            ::_exit(4);
    }
    ::_exit(0);
}

// Reads whole numbers off the pipe until `want` have come, or until the
// writer closes it; false when it went quiet for 30 s.
bool ReadReports(int fd, std::vector<std::int64_t> &reported, std::size_t want)
{
    while (reported.size() < want) {
        pollfd poll{fd, POLLIN, 0};
        const int ready = ::poll(&poll, 1, 30'000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        std::int64_t value = 0;
        const ssize_t n = ::read(fd, &value, sizeof value);
        if (n == 0)
            return true;
        if (n != sizeof value)
            return false;
        reported.push_back(value);
    }
    return true;
}

TEST(HistoryCrashTest, AKilledWriterLosesAtMostTheAnswerBeingWritten)
{
    // Several kill points, each on a file that already holds the answers of
    // the rounds before it.
    TempFolder folder;
    const auto file = folder / "history.sqlite3";
    std::int64_t kept = 0;
    std::int64_t startMs = Day0;
    for (std::size_t killAfter : {150u, 400u, 900u}) {
        startMs += 24 * 3600 * 1000;
        SCOPED_TRACE(killAfter);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Writer(file, startMs, fds[1]);
        }
        ::close(fds[1]);
        std::vector<std::int64_t> reported;
        const bool heard = ReadReports(fds[0], reported, killAfter);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // What the writer reported before it died is in the pipe still.
        ReadReports(fds[0], reported, SIZE_MAX);
        ::close(fds[0]);
        ASSERT_TRUE(heard) << "the writer went quiet";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status;
        ASSERT_GE(reported.size(), killAfter);

        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok) << test::Describe(history.Status());
        std::vector<std::int64_t> thisRound;
        ASSERT_TRUE(history.ForEachAnswer([&](const AnswerRecord &answer) {
            thisRound.push_back(answer.answerMs);
        }));
        history.Close();
        ASSERT_GE(thisRound.size(), std::size_t(kept));
        thisRound.erase(thisRound.begin(), thisRound.begin() + kept);
        // Every reported answer, in order, and at most the one after them.
        ASSERT_GE(thisRound.size(), reported.size());
        ASSERT_LE(thisRound.size(), reported.size() + 1);
        for (std::size_t i = 0; i < thisRound.size(); ++i)
            ASSERT_EQ(thisRound[i], std::int64_t(i)) << "answer " << i;
        kept += std::int64_t(thisRound.size());
        EXPECT_EQ(RawDatabase(file).Text("PRAGMA integrity_check"), "ok");
    }
}

} // namespace
} // namespace tarvik
