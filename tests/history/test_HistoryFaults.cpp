/*
 * Puts a history through damaged files, paths that are no regular file, locks held by another
 * connection, missing write permission and a full disk. A test prepares the path with raw bytes,
 * an earlier History or a second connection, then opens a History on it, records, and compares its
 * state, its counts and what lies on disk. Where mounts or permissions have to change, this
 * happens in a child process, which sends named values back as text for the parent to check.
 */
#include "ChildProcess.h"
#include "DescribeStatus.h"
#include "RawDatabase.h"
#include "SampleAnswer.h"
#include "TempFolder.h"
#include "Version2File.h"
#include "history/History.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>
#include <sys/sysmacros.h>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using test::ChildReport;
using test::RawDatabase;
using test::RunInChild;
using test::SampleAnswer;
using test::TempFolder;

constexpr std::int64_t Day0 = 1797206400000;        // 2026-12-14T00:00:00Z
constexpr std::int64_t MovedAt = 1797416100000;     // 2026-12-16T10:15:00Z
// The time in a moved-aside name, so it has to change together with MovedAt. That is Day0 plus
// 209'700'000 ms: two days, ten hours and fifteen minutes.
constexpr const char *MovedStamp = "20261216-101500";

std::string Bytes(const fs::path &file)
{
    // A file that cannot be opened reads as an empty string, so a comparison with expected
    // contents fails instead of throwing.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path &file, const std::string &bytes)
{
    // Replaces whatever the file held. The stream closes on return, so the bytes are in place
    // before a History opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

fs::path Plus(const fs::path &file, const std::string &suffix)
{
    fs::path result = file;
    // += appends without a separator, where / would start a new path component: "history.sqlite3"
    // and "-wal" give "history.sqlite3-wal".
    result += suffix;
    return result;
}

// Garbage that no reader could take for a database header.
std::string Garbage(std::size_t size)
{
    std::string bytes;
    // Gives A, H, O, V, C and so on, while an SQLite file begins with "SQLite format 3". The same
    // size gives the same bytes, so a test can call this again for the expected contents.
    for (std::size_t i = 0; i < size; ++i)
        bytes += char('A' + (i * 7) % 26);
    return bytes;
}

class HistoryFaultTest : public ::testing::Test {
protected:
    // Declared before file, whose initializer reads it, and destroyed after it.
    TempFolder folder;
    fs::path file = folder / "history.sqlite3";
};

TEST_F(HistoryFaultTest, GarbageIsMovedAsideWithItsSideFilesAndANewHistoryStarts)
{
    const std::string garbage = Garbage(10000);
    const std::string wal = "not a write-ahead log";
    Write(file, garbage);
    Write(Plus(file, "-wal"), wal);

    History history;
    ASSERT_EQ(history.Open(file, MovedAt), HistoryState::CorruptMovedAside);
    const fs::path aside = folder / (std::string("history.sqlite3.corrupt-") + MovedStamp);
    EXPECT_EQ(history.MovedAsideTo(), aside);
    EXPECT_EQ(Bytes(aside), garbage);
    // The -wal follows under the new name, where SQLite would look for it.
    EXPECT_EQ(Bytes(Plus(aside, "-wal")), wal);
    // Compares the whole status, so the fields not named here must hold their defaults: no problem
    // and no failed operation.
    EXPECT_EQ(history.Status(), (HistoryStatus{.state = HistoryState::CorruptMovedAside,
                                               .path = file,
                                               .movedAsideTo = aside}));

    ASSERT_TRUE(history.StartRun(MovedAt).has_value());
    EXPECT_TRUE(history.Record(SampleAnswer(MovedAt, "AKs", 1, 1, 900)));
    EXPECT_TRUE(history.SavesToFile());
    // Saving works again, but the state goes on telling that a file was moved aside; a successful
    // Record() does not turn it into Ok.
    EXPECT_EQ(history.State(), HistoryState::CorruptMovedAside);
    history.Close();
    // Counted over a separate connection after Close(), which shows that the answer is in the file
    // and not just in memory.
    EXPECT_EQ(RawDatabase(file).Int("SELECT COUNT(*) FROM answers"), 1);
}

TEST_F(HistoryFaultTest, AMovedAsideNameIsNeverReused)
{
    const fs::path first = folder / (std::string("history.sqlite3.corrupt-") + MovedStamp);
    const fs::path second = Plus(first, "-2");
    Write(first, "an earlier damaged history");
    // A lone side file takes its name too: the moved -wal would land on it.
    Write(Plus(second, "-wal"), "an earlier damaged journal");
    Write(file, Garbage(5000));

    History history;
    ASSERT_EQ(history.Open(file, MovedAt), HistoryState::CorruptMovedAside);
    // The plain name is taken by a file and "-2" by its lone -wal, so "-3" is the first name free
    // both for the database and for its side files.
    EXPECT_EQ(history.MovedAsideTo(), Plus(first, "-3"));
    EXPECT_EQ(Bytes(Plus(first, "-3")), Garbage(5000));
    EXPECT_EQ(Bytes(first), "an earlier damaged history");
    EXPECT_EQ(Bytes(Plus(second, "-wal")), "an earlier damaged journal");
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(HistoryFaultTest, DamageFoundWhileWritingMovesTheFileAsideAndKeepsTheAnswer)
{
    {
        // The inner block destroys this History before the file's bytes are read and overwritten
        // below.
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(history.Record(SampleAnswer(Day0 + i, "AKs", 1, 1, 900)));
    }
    // Every page but the first, which holds the header and the schema, so
    // that opening succeeds and only the first write meets the damage.
    std::string bytes = Bytes(file);
    // Two pages of 4096 bytes. In a file of one page the loop below would change nothing and the
    // test would meet no damage; the 500 answers are there to make it long enough.
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = char(0xA5);
    Write(file, bytes);

    History history;
    ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
    ASSERT_TRUE(history.StartRun(MovedAt).has_value());
    EXPECT_TRUE(history.Record(SampleAnswer(MovedAt, "QQ", 1, 1, 700)));
    EXPECT_EQ(history.State(), HistoryState::CorruptMovedAside);
    // The damaged file must keep every byte under its new name, so recovery may not write to it on
    // the way.
    EXPECT_EQ(Bytes(history.MovedAsideTo()), bytes);
    // The run goes on in the new file, with the answer that met the damage.
    EXPECT_EQ(history.CountAnswers(), 1);
    // Both counts are 1: the 500 older answers are not carried over, and the new file knows the
    // run. The run is asked for again here, not taken from StartRun() above, which may have been
    // answered before the move.
    EXPECT_EQ(history.CountAnswers({.runId = history.CurrentRun()}), 1);
}

// Another Tarvik met the damage first: it moved the file aside and started a
// new history under the name. This one, meeting the damage in the file it
// opened, leaves the new one where it is and goes on in it.
TEST_F(HistoryFaultTest, RecoveryMovesAsideOnlyTheFileFoundDamaged)
{
    {
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(history.Record(SampleAnswer(Day0 + i, "AKs", 1, 1, 900)));
    }
    // Damaged beyond the first page, so that opening it goes well.
    std::string bytes = Bytes(file);
    for (std::size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = char(0xA5);
    Write(file, bytes);
    // Has to open before the other one records. Its connection then stays with the damaged file
    // even after that is renamed, since an open file follows the file and not its name.
    History mine;
    ASSERT_EQ(mine.Open(file, Day0), HistoryState::Ok);

    History other;
    // Opening succeeds here too, as the first page is whole; the move happens in the writes that
    // follow, and the ASSERT on the state makes sure of it before `mine` goes on.
    ASSERT_EQ(other.Open(file, MovedAt), HistoryState::Ok);
    ASSERT_TRUE(other.StartRun(MovedAt).has_value());
    ASSERT_TRUE(other.Record(SampleAnswer(MovedAt, "QQ", 1, 1, 700)));
    ASSERT_EQ(other.State(), HistoryState::CorruptMovedAside);
    const fs::path aside = other.MovedAsideTo();

    // This write meets the damage in a file that no longer has the name. Moving whatever has the
    // name now would take away the other's fresh history and the QQ answer in it.
    EXPECT_TRUE(mine.Record(SampleAnswer(MovedAt + 1, "T9o", 7, 7, 800)))
        << test::Describe(mine.Status());
    EXPECT_EQ(mine.MovedAsideTo(), fs::path()) << "this one moved nothing";
    // The new history holds both answers, under the name; one file aside.
    EXPECT_EQ(RawDatabase(file).Int("SELECT COUNT(*) FROM answers"), 2);
    EXPECT_EQ(Bytes(aside), bytes);
    std::vector<std::string> movedAside;
    for (const auto &entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        // SQLite's side files may lie beside the moved file under the same stem. They are not
        // further histories moved aside, so they are not counted.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.find(".corrupt-") != std::string::npos && !companion)
            movedAside.push_back(name);
    }
    EXPECT_EQ(movedAside, std::vector<std::string>{aside.filename().string()});
}

// Anything there but a regular file or nothing is left as it is: SQLite
// would write its journal beside a device (/dev/full-journal), or read a FIFO.
TEST_F(HistoryFaultTest, OnlyARegularFileOrANewPathIsOpened)
{
    // A path counts as new only if nothing at all is there. The link to nothing is the hard case:
    // a check that follows links finds no file, though the name is taken. mknod() for a device
    // needs privileges, so that case may be passed over.
    const struct {
        const char *name;
        std::function<bool(const fs::path &)> make; // false: cannot be made here
        FileProblem problem;
    } cases[] = {
        {"a FIFO", [](const fs::path &at) { return ::mkfifo(at.c_str(), 0644) == 0; },
         FileProblem::NotARegularFile},
        {"a device like /dev/null",
         [](const fs::path &at) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         FileProblem::NotARegularFile},
        {"a link to nothing",
         [](const fs::path &at) { return ::symlink("nowhere.sqlite3", at.c_str()) == 0; },
         FileProblem::NotARegularFile},
        {"a folder", [](const fs::path &at) { return fs::create_directory(at); },
         FileProblem::IsAFolder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, because the listing at the end must hold exactly one name.
        TempFolder caseFolder;
        const fs::path at = caseFolder / "history.sqlite3";
        if (!c.make(at)) {
            std::cout << "skipped " << c.name << ": " << std::strerror(errno) << "\n";
            // Goes on to the next case, where GTEST_SKIP would end the whole test.
            continue;
        }
        History history;
        EXPECT_EQ(history.Open(at, Day0), HistoryState::Unavailable);
        EXPECT_EQ(history.Status().problem, c.problem);
        EXPECT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900))) << "kept in memory";
        // Closed before the listing, so that it shows what stays behind once the history is done
        // with the path.
        history.Close();
        std::vector<std::string> beside;
        for (const auto &entry : fs::directory_iterator(caseFolder.Path()))
            beside.push_back(entry.path().filename().string());
        EXPECT_EQ(beside, std::vector<std::string>{"history.sqlite3"}) << "nothing made beside it";
    }
}

TEST_F(HistoryFaultTest, ALockHeldTooLongCostsOneAnswerAndTheNextIsSaved)
{
    History history;
    // Kept short because the Record() that meets the lock waits this long before it gives up.
    ASSERT_EQ(history.Open(file, Day0, {.busyTimeoutMs = 100}), HistoryState::Ok);
    ASSERT_TRUE(history.StartRun(Day0).has_value());
    ASSERT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));

    RawDatabase other(file);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for the first write, and holds
    // it until COMMIT.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO runs(started_ms) VALUES(0);"), SQLITE_OK);
    // This answer is lost, not queued for later: the last count is 2, for the answers at Day0 and
    // Day0 + 2.
    EXPECT_FALSE(history.Record(SampleAnswer(Day0 + 1, "AKs", 1, 1, 900)));
    EXPECT_EQ(history.State(), HistoryState::Busy);
    EXPECT_EQ(history.Status().failed, HistoryOperation::SavingAnswer);
    EXPECT_EQ(history.Status().path, file);
    // Reading never waits for a writer.
    EXPECT_EQ(history.CountAnswers(), 1);
    // A read that succeeds does not clear the state; it takes the next saved answer to do so.
    EXPECT_EQ(history.State(), HistoryState::Busy);

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(history.Record(SampleAnswer(Day0 + 2, "AKs", 1, 1, 900)));
    EXPECT_EQ(history.State(), HistoryState::Ok);
    EXPECT_EQ(history.CountAnswers(), 2);
}

// Another Tarvik's write in progress is waited for: the answer is saved once
// the lock goes, well within the busy timeout.
TEST_F(HistoryFaultTest, ALockReleasedWithinTheBusyTimeoutIsWaitedForAndTheAnswerSaved)
{
    History history;
    // Far longer than the 300 ms the lock is held, so that a slow machine does not turn the wait
    // into a failure.
    ASSERT_EQ(history.Open(file, Day0, {.busyTimeoutMs = 60'000}), HistoryState::Ok);
    ASSERT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));

    RawDatabase other(file);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO runs(started_ms) VALUES(0);"), SQLITE_OK);
    // Lets the releasing thread start its wait just before Record() is called, however long the
    // thread took to start. Should Record() come late all the same, it finds the lock gone and the
    // test still passes.
    std::atomic<bool> recording = false;
    std::thread releaser([&] {
        // Once the answer is on its way, and a while after, so that it meets
        // the lock.
        while (!recording)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Exec("COMMIT");
    });
    recording = true;
    const bool saved = history.Record(SampleAnswer(Day0 + 1, "QQ", 1, 1, 700));
    // Joined before the checks: the thread uses `other` and `recording`, and a std::thread
    // destroyed before it is joined ends the process.
    releaser.join();
    EXPECT_TRUE(saved) << test::Describe(history.Status());
    EXPECT_EQ(history.State(), HistoryState::Ok);
    EXPECT_EQ(history.CountAnswers(), 2);
}

TEST_F(HistoryFaultTest, ALockHeldWhileOpeningIsRetriedWithTheNextAnswer)
{
    RawDatabase other(file);
    // The file has no history tables yet, so Open() has to write before it can be used, and the
    // lock stands in its way. The table made here stays in the file and must not disturb the
    // history later.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; CREATE TABLE other(x);"), SQLITE_OK);

    History history;
    EXPECT_EQ(history.Open(file, Day0, {.busyTimeoutMs = 100}), HistoryState::Busy);
    EXPECT_EQ(history.Status().failed, HistoryOperation::Preparing);
    EXPECT_EQ(history.Status().path, file);
    // No run number yet, but the request is remembered along with its time.
    EXPECT_EQ(history.StartRun(Day0), std::nullopt);
    EXPECT_FALSE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // The run that could not start is written with the first answer.
    EXPECT_TRUE(history.Record(SampleAnswer(Day0 + 1, "AKs", 1, 1, 900)));
    EXPECT_EQ(history.State(), HistoryState::Ok);
    ASSERT_TRUE(history.CurrentRun().has_value());
    EXPECT_EQ(history.CountAnswers({.runId = history.CurrentRun()}), 1);
    // The run keeps the time given to StartRun(), not Day0 + 1, the time of the answer that got it
    // written.
    EXPECT_EQ(RawDatabase(file).Int("SELECT started_ms FROM runs"), Day0);
}

TEST_F(HistoryFaultTest, AHistoryLockedWhileOpeningStillShowsItsAnswers)
{
    {
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        ASSERT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));
    }
    RawDatabase other(file);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO runs(started_ms) VALUES(0);"), SQLITE_OK);
    History history;
    // Unlike in the test before, the tables exist already, so the file can be read although
    // preparing it for writing had to be put off.
    ASSERT_EQ(history.Open(file, Day0, {.busyTimeoutMs = 100}), HistoryState::Busy);
    EXPECT_EQ(history.CountAnswers(), 1);
    EXPECT_EQ(history.ByKind().size(), 1u);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(history.Record(SampleAnswer(Day0 + 1, "AKs", 1, 1, 900)));
    EXPECT_EQ(history.CountAnswers(), 2);
}

TEST_F(HistoryFaultTest, AFolderWhereTheFileShouldBeLeavesTheRunInMemory)
{
    fs::create_directory(file);
    History history;
    EXPECT_EQ(history.Open(file, Day0), HistoryState::Unavailable);
    EXPECT_EQ(history.Status(), (HistoryStatus{.state = HistoryState::Unavailable,
                                               .path = file,
                                               .problem = FileProblem::IsAFolder}));
    EXPECT_FALSE(history.SavesToFile());
    const auto run = history.StartRun(Day0);
    ASSERT_TRUE(run.has_value());
    EXPECT_TRUE(history.Record(SampleAnswer(Day0, "AKs", 1, 1, 900)));
    // Runs work in memory as they do in a file: the answer is found under the number StartRun()
    // gave.
    EXPECT_EQ(history.CountAnswers({.runId = run}), 1);
    EXPECT_EQ(history.State(), HistoryState::Unavailable);
    // The folder in the file's place is left as it was, with nothing made inside it.
    EXPECT_TRUE(fs::is_empty(file));
}

// Makes `target` (a folder or one file) read-only for this process alone:
// as root, through a read-only bind mount in a mount namespace of its own
// (root writes through any permission bits); otherwise through the
// permission bits. Empty when done, else why not.
std::string MakeReadOnly(const fs::path &target)
{
    if (::geteuid() == 0) {
        // Meant for a child process: the new namespace applies to the caller for the rest of its
        // life, and the mounts made in it disappear with it.
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare: ") + std::strerror(errno);
        // The order matters. Mounts are first made private, or the ones below could spread to the
        // namespace this one was copied from. The target is then bound onto itself, because only a
        // mount point can be remounted, and the remount makes it read-only, as Linux ignores
        // MS_RDONLY on the bind itself.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, target.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0)
            return std::string("mount: ") + std::strerror(errno);
    } else if (fs::is_directory(target)) {
        for (const auto &entry : fs::directory_iterator(target))
            ::chmod(entry.path().c_str(), 0444);
        ::chmod(target.c_str(), 0555);
    } else {
        ::chmod(target.c_str(), 0444);
    }
    // Prove it before trusting it.
    if (fs::is_directory(target)) {
        const fs::path probe = target / "probe";
        // The temporary stream closes before the body runs, so the probe is removed with no handle
        // left open.
        if (std::ofstream(probe)) {
            fs::remove(probe);
            return "the folder still takes new files";
        }
    } else if (std::ofstream(target, std::ios::app)) {
        // The probe opens in append mode, which leaves the contents alone; the default mode would
        // empty the very database under test if it could still be written.
        return "the file still takes writes";
    }
    return {};
}

TEST_F(HistoryFaultTest, AReadOnlyFileOrFolderShowsTheOldAnswersAndSavesNothing)
{
    {
        History history;
        ASSERT_EQ(history.Open(file, Day0), HistoryState::Ok);
        // One QQ and two AKs, which give the count of 3 and the 2 kinds expected below.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(history.Record(SampleAnswer(Day0 + i, i == 0 ? "QQ" : "AKs", 1, 1, 900)));
    }
    const std::string before = Bytes(file);
    const fs::path missing = folder / "never-made.sqlite3";

    // The file alone comes first, then the whole folder. The old file behaves the same in both
    // rounds; only the new file beside it fares differently.
    for (const fs::path &target : {file, folder.Path()}) {
        SCOPED_TRACE(target);
        const bool wholeFolder = target == folder.Path();
        // Mounts made in the child go when it ends, but permission bits outlast it. They are
        // therefore set back right after it, before a failed check or a skip can leave the test.
        const ChildReport report = RunInChild([&](int &) {
            test::ChildLines lines;
            if (const std::string why = MakeReadOnly(target); !why.empty()) {
                lines.Say("skip", why);
                return lines.Text();
            }
            History history;
            lines.Say("state", int(history.Open(file, Day0)));
            lines.Say("problem", int(history.Status().problem));
            lines.Say("failed", int(history.Status().failed));
            lines.Say("reason", history.Status().systemReason);
            lines.Say("run", history.StartRun(Day0 + 10).has_value());
            lines.Say("record", history.Record(SampleAnswer(Day0 + 11, "AKs", 1, 1, 900)));
            lines.Say("stateAfter", int(history.State()));
            lines.Say("count", history.CountAnswers());
            lines.Say("kinds", history.ByKind().size());

            // No file yet, and no folder to make it in: this run in memory.
            History fresh;
            lines.Say("freshState", int(fresh.Open(missing, Day0)));
            lines.Say("freshProblem", int(fresh.Status().problem));
            lines.Say("freshReason", fresh.Status().systemReason);
            lines.Say("freshRecord", fresh.Record(SampleAnswer(Day0 + 12, "AKs", 1, 1, 900)));
            lines.Say("freshCount", fresh.CountAnswers());
            return lines.Text();
        });
        ::chmod(folder.Path().c_str(), 0755);
        ::chmod(file.c_str(), 0644);
        ASSERT_TRUE(report.exitedNormally);
        // A skip found in the child has to be repeated here, since the child can only report
        // values. It ends the test, the second round included.
        if (report.values.count("skip"))
            GTEST_SKIP() << "cannot make " << target << " read-only here: " << report.Value("skip");

        EXPECT_EQ(report.Value("state"), std::to_string(int(HistoryState::CannotWrite)));
        // Only read, for a cause the system names.
        EXPECT_EQ(report.Value("problem"), std::to_string(int(FileProblem::FileRefusesWrites)));
        // Read straight after Open(), before any write was tried, so no operation has failed: the
        // reason is in the problem and the system's own text.
        EXPECT_EQ(report.Value("failed"), std::to_string(int(HistoryOperation::None)));
        EXPECT_NE(report.Value("reason"), "");
        EXPECT_EQ(report.Value("run"), "0");
        EXPECT_EQ(report.Value("record"), "0");
        EXPECT_EQ(report.Value("stateAfter"), std::to_string(int(HistoryState::CannotWrite)));
        EXPECT_EQ(report.Value("count"), "3");
        EXPECT_EQ(report.Value("kinds"), "2");

        if (wholeFolder) {
            EXPECT_EQ(report.Value("freshState"), std::to_string(int(HistoryState::Unavailable)));
            EXPECT_EQ(report.Value("freshProblem"),
                      std::to_string(int(FileProblem::FolderRefusesWrites)));
            EXPECT_NE(report.Value("freshReason"), "");
            // With no old answers to show, the history falls back to memory and takes the answer,
            // while an existing file that can only be read refuses it.
            EXPECT_EQ(report.Value("freshRecord"), "1");
            EXPECT_EQ(report.Value("freshCount"), "1");
            EXPECT_FALSE(fs::exists(missing));
        } else {
            // Only the old file refuses writes: a new one beside it is fine.
            EXPECT_EQ(report.Value("freshState"), std::to_string(int(HistoryState::Ok)));
            // Removed so that the next round, with the folder read-only, finds no file there;
            // otherwise it would open an existing history and not fail to make one.
            fs::remove(missing);
        }
        EXPECT_EQ(Bytes(file), before);
    }
}

// As root, a small tmpfs in a mount namespace of the child's own: a real
// ENOSPC, gone with the child.
TEST_F(HistoryFaultTest, AFullDiskCostsTheAnswersThatDoNotFitAndRecordingGoesOn)
{
    const fs::path small = folder / "small";
    fs::create_directory(small);
    const ChildReport report = RunInChild([&](int &) {
        test::ChildLines lines;
        // The conditions run left to right and stop at the first that fails, so the tmpfs is
        // mounted only once the namespace is the child's own and private.
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tarvik-full", small.c_str(), "tmpfs", 0, "size=384k") != 0) {
            lines.Say("skip", std::string("no tmpfs of our own: ") + std::strerror(errno));
            return lines.Text();
        }
        // Room to give back once the disk has filled.
        const fs::path filler = small / "filler";
        // Takes 128 of the 384 KiB, which leaves at most 256 KiB for the database and its side
        // files.
        Write(filler, std::string(128 * 1024, 'x'));

        const fs::path path = small / "history.sqlite3";
        History history;
        lines.Say("open", int(history.Open(path, Day0)));
        history.StartRun(Day0);
        int saved = 0;
        // The limit ends the loop if the disk does not fill; saved then reaches 100000 and the
        // check in the parent fails.
        while (saved < 100000 && history.Record(SampleAnswer(Day0 + saved, "AKs", 1, 1, 900)))
            ++saved;
        lines.Say("saved", saved);
        lines.Say("full", int(history.State()));
        lines.Say("failed", int(history.Status().failed));
        // Nothing has been freed yet, so a second try must fail as well and leave the count alone.
        lines.Say("again", history.Record(SampleAnswer(Day0 + saved, "AKs", 1, 1, 900)));
        lines.Say("count", history.CountAnswers());

        fs::remove(filler);
        // Uses the same History without reopening it: one that hit the full disk has to recover by
        // itself once there is room.
        lines.Say("afterFree", history.Record(SampleAnswer(Day0 + saved + 1, "AKs", 1, 1, 900)));
        lines.Say("stateAfterFree", int(history.State()));
        history.Close();
        History reopened;
        lines.Say("reopened", int(reopened.Open(path, Day0)));
        lines.Say("reopenedCount", reopened.CountAnswers());
        return lines.Text();
    });
    ASSERT_TRUE(report.exitedNormally);
    if (report.values.count("skip"))
        GTEST_SKIP() << report.Value("skip");

    EXPECT_EQ(report.Value("open"), std::to_string(int(HistoryState::Ok)));
    const int saved = std::stoi(report.Value("saved"));
    EXPECT_GT(saved, 0);
    EXPECT_LT(saved, 100000);
    EXPECT_EQ(report.Value("full"), std::to_string(int(HistoryState::DiskFull)));
    EXPECT_EQ(report.Value("failed"), std::to_string(int(HistoryOperation::SavingAnswer)));
    EXPECT_EQ(report.Value("again"), "0");
    EXPECT_EQ(report.Value("count"), std::to_string(saved));
    EXPECT_EQ(report.Value("afterFree"), "1");
    EXPECT_EQ(report.Value("stateAfterFree"), std::to_string(int(HistoryState::Ok)));
    EXPECT_EQ(report.Value("reopened"), std::to_string(int(HistoryState::Ok)));
    // The answers that fitted and the one after the filler went. The two that were refused do not
    // turn up later.
    EXPECT_EQ(report.Value("reopenedCount"), std::to_string(saved + 1));
}

// A file of the version before snapshots that cannot be upgraded is still
// read: its answers have the form this Tarvik reads. It has no snapshots.
TEST_F(HistoryFaultTest, AReadOnlyVersion2FileShowsItsAnswersWithoutSnapshots)
{
    // Without this wrapper a failed ASSERT inside the helper would end the helper alone, and the
    // test would go on with a file half made.
    ASSERT_NO_FATAL_FAILURE(test::MakeVersion2File(file));
    const std::string before = Bytes(file);
    const ChildReport report = RunInChild([&](int &) {
        test::ChildLines lines;
        if (const std::string why = MakeReadOnly(folder.Path()); !why.empty()) {
            lines.Say("skip", why);
            return lines.Text();
        }
        History history;
        lines.Say("state", int(history.Open(file, Day0)));
        lines.Say("count", history.CountAnswers());
        std::int64_t replayed = 0;
        // The call's own result and the number of answers seen are sent separately, since a replay
        // that reports success could still have passed over rows.
        lines.Say("replay", history.ForEachAnswer([&](const AnswerRecord &) { ++replayed; }));
        lines.Say("replayed", replayed);
        lines.Say("load", history.LoadSnapshot("memory").has_value());
        // The numbers agree with the file, which has two answers, the last at Day0 + 1000. Neither
        // this nor the load before it may change the state, which is read next.
        lines.Say("save", history.SaveSnapshot("memory", {2, Day0 + 1000, "data"}));
        lines.Say("stateAfter", int(history.State()));
        return lines.Text();
    });
    ::chmod(folder.Path().c_str(), 0755);
    ASSERT_TRUE(report.exitedNormally);
    if (report.values.count("skip"))
        GTEST_SKIP() << "cannot make the folder read-only here: " << report.Value("skip");
    EXPECT_EQ(report.Value("state"), std::to_string(int(HistoryState::CannotWrite)));
    EXPECT_EQ(report.Value("count"), "2");
    EXPECT_EQ(report.Value("replay"), "1");
    EXPECT_EQ(report.Value("replayed"), "2");
    EXPECT_EQ(report.Value("load"), "0");
    EXPECT_EQ(report.Value("save"), "0");
    EXPECT_EQ(report.Value("stateAfter"), std::to_string(int(HistoryState::CannotWrite)));
    // Unchanged bytes show that no part of an upgrade reached the file.
    EXPECT_EQ(Bytes(file), before);
}

} // namespace
} // namespace tarvik
