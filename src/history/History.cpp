#include "history/History.h"

#include "history/CsvWriter.h"
#include "history/DamagedFileMover.h"
#include "history/HistorySchema.h"
#include "history/UtcTime.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <type_traits>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvik {

namespace fs = std::filesystem;

namespace {

// What was not done, for the end of the status sentence.
constexpr const char *SavingAnswer = "the last answer was not saved";
constexpr const char *StartingRun = "this run's start was not saved yet";
constexpr const char *Preparing = "Tarvik will try again with the next answer";
constexpr const char *ReadingStatistics = "the statistics could not be read";
constexpr const char *Exporting = "the export is incomplete";
constexpr const char *Clearing = "the history was not cleared";

// PrepareForWriting() found that a newer Tarvik upgraded the file meanwhile.
constexpr int NewerSchema = -1;

std::string FileUri(const fs::path &path, const char *query)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    for (unsigned char c : (ec ? path : absolute).string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || std::strchr("/-._~", c) != nullptr;
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

// Why a file that exists cannot be written: the system's word for it.
std::string WhyNotWritable(const fs::path &path)
{
    if (::access(path.c_str(), W_OK) != 0)
        return std::strerror(errno);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0)
        return std::string("its folder: ") + std::strerror(errno);
    return "writes are refused";
}

// Why SQLite could not open or create the file, in the words of the
// system call that really failed: SQLite reports only its last attempt.
std::string WhyNotOpened(const fs::path &path, const std::error_code &folderError,
                         const std::string &sqliteReason)
{
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return "it is a folder";
    if (fs::exists(path, ec))
        return sqliteReason;
    if (folderError)
        return "its folder cannot be made: " + folderError.message();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0)
        return std::string("its folder: ") + std::strerror(errno);
    return sqliteReason;
}

} // namespace

History::~History()
{
    Close();
}

void History::Close()
{
    m_db.Close();
    m_path.clear();
    m_options = {};
    m_nowMs = 0;
    m_state = m_baseState = HistoryState::Unavailable;
    m_detail.clear();
    m_baseDetail.clear();
    m_failedWhat.clear();
    m_movedAsideTo.clear();
    m_onDisk = m_writable = m_ready = false;
    m_schemaVersion = 0;
    m_runId.reset();
    m_runStartedMs.reset();
    m_haveIdentity = false;
}

HistoryState History::Open(const fs::path &path, std::int64_t nowMs, HistoryOptions options)
{
    Close();
    m_path = path;
    m_options = options;
    m_nowMs = nowMs;
    if (m_path.empty()) {
        // SQLite would take "" for a private temporary file: say so instead.
        UseMemory("no file was named");
        return m_state;
    }
    // A folder that cannot be made shows up as a file that cannot be opened.
    m_folderError.clear();
    if (m_path.has_parent_path())
        fs::create_directories(m_path.parent_path(), m_folderError);
    OpenFile(true);
    return m_state;
}

void History::OpenFile(bool mayMoveAside)
{
    m_onDisk = true;
    m_writable = true;
    m_ready = false;
    m_haveIdentity = false;
    int rc = m_db.Open(m_path.string(),
                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        UseMemory(WhyNotOpened(m_path, m_folderError, m_db.OpenFailure()));
        return;
    }
    m_db.SetBusyTimeout(m_options.busyTimeoutMs);
    RememberIdentity();

    std::int64_t version = 0;
    rc = m_db.QueryInt("PRAGMA user_version", version);
    if (rc == SQLITE_OK && version > HistorySchema::Version) {
        SwitchToReadOnly();
        return;
    }
    if (rc == SQLITE_OK && m_db.IsReadOnly()) {
        // SQLite fell back to reading: the file refuses writes.
        SwitchToReadOnly();
        return;
    }
    if (rc == SQLITE_OK) {
        m_schemaVersion = version;
        rc = PrepareForWriting();
    }

    m_baseState = m_movedAsideTo.empty() ? HistoryState::Ok : HistoryState::CorruptMovedAside;
    m_state = m_baseState;
    if (rc == SQLITE_OK)
        return;
    if (rc == NewerSchema) {
        SwitchToReadOnly();
        return;
    }
    switch (Classify(rc)) {
    case Fault::Corrupt:
        if (mayMoveAside)
            Recover();
        else
            UseMemory("it is damaged");
        return;
    case Fault::CannotWrite:
        // A WAL file whose folder refuses the -wal and -shm files lands here.
        SwitchToReadOnly();
        return;
    default:
        // Busy, full or failing: keep the connection, and prepare the file
        // with the next answer, reading the version again under the lock.
        Failed(rc, Preparing);
        return;
    }
}

void History::SwitchToReadOnly()
{
    const std::string reason = WhyNotWritable(m_path);
    m_db.Close();
    if (!OpenReadOnly(reason))
        UseMemory(reason);
}

bool History::OpenReadOnly(const std::string &whyNotWritable)
{
    m_onDisk = true;
    m_writable = false;
    m_ready = true;
    std::int64_t version = 0;
    int rc = m_db.Open(m_path.string(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (rc == SQLITE_OK) {
        m_db.SetBusyTimeout(m_options.busyTimeoutMs);
        rc = m_db.QueryInt("PRAGMA user_version", version);
    }
    if ((rc & 0xFF) == SQLITE_CANTOPEN) {
        // A WAL file in a folder that refuses writes: SQLite cannot make its
        // -shm file there. Nothing else can write beside it either, so read
        // the file as it stands.
        rc = m_db.Open(FileUri(m_path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        if (rc == SQLITE_OK)
            rc = m_db.QueryInt("PRAGMA user_version", version);
    }
    if (rc != SQLITE_OK || version < HistorySchema::OldestReadable) {
        // Nothing we can read: an older form needs the upgrade it cannot get.
        m_db.Close();
        return false;
    }
    m_baseState =
        version > HistorySchema::Version ? HistoryState::ReadOnlyNewer : HistoryState::CannotWrite;
    m_state = m_baseState;
    m_baseDetail = whyNotWritable;
    m_schemaVersion = version;
    return true;
}

void History::UseMemory(const std::string &reason)
{
    m_db.Close();
    m_onDisk = false;
    m_writable = true;
    m_haveIdentity = false;
    m_baseState = HistoryState::Unavailable;
    m_state = m_baseState;
    m_baseDetail = reason;
    m_ready = m_db.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) == SQLITE_OK &&
              HistorySchema::Upgrade(m_db, 0) == SQLITE_OK;
    m_schemaVersion = m_ready ? HistorySchema::Version : 0;
    if (m_ready && m_runStartedMs)
        InsertRun();
}

int History::PrepareForWriting()
{
    // WAL: readers never wait for the writer, and with synchronous=NORMAL a
    // commit is a write() without fsync that still survives a killed process.
    if (int rc = m_db.Exec("PRAGMA journal_mode=WAL"); rc != SQLITE_OK)
        return rc;
    if (int rc = m_db.Exec("PRAGMA synchronous=NORMAL"); rc != SQLITE_OK)
        return rc;
    // A large Clear() leaves a large -wal; keep it from staying that size.
    if (int rc = m_db.Exec("PRAGMA journal_size_limit=4194304"); rc != SQLITE_OK)
        return rc;

    // Under the write lock, so that two Tarviks starting together upgrade once.
    if (int rc = m_db.Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return rc;
    std::int64_t version = 0;
    int rc = m_db.QueryInt("PRAGMA user_version", version);
    if (rc == SQLITE_OK && version > HistorySchema::Version)
        rc = NewerSchema;
    if (rc == SQLITE_OK && version < HistorySchema::Version)
        rc = HistorySchema::Upgrade(m_db, int(version));
    if (rc == SQLITE_OK)
        rc = m_db.Exec("COMMIT");
    if (rc != SQLITE_OK) {
        m_db.Exec("ROLLBACK");
        return rc;
    }
    m_ready = true;
    m_schemaVersion = HistorySchema::Version;
    return SQLITE_OK;
}

History::Fault History::Classify(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return Fault::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Fault::Busy;
    case SQLITE_FULL:
        return Fault::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Fault::CannotWrite;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Fault::Corrupt;
    default:
        return Fault::Other;
    }
}

bool History::Failed(int rc, const char *failedWhat)
{
    const Fault fault = Classify(rc);
    if (fault == Fault::Corrupt)
        return Recover();
    switch (fault) {
    case Fault::Busy:
        m_state = HistoryState::Busy;
        break;
    case Fault::DiskFull:
        m_state = HistoryState::DiskFull;
        break;
    case Fault::CannotWrite:
        m_state = HistoryState::CannotWrite;
        break;
    default:
        m_state = HistoryState::Failed;
        break;
    }
    m_detail = m_db.Reason(rc);
    m_failedWhat = failedWhat;
    return false;
}

void History::Succeeded()
{
    m_state = m_baseState;
    m_detail.clear();
    m_failedWhat.clear();
}

bool History::Recover()
{
    // Only the file this connection opened: another Tarvik may have moved it
    // already and started a new one under the same name.
    const bool ours = m_onDisk && SameFileAsOpened();
    // SQLite would otherwise fold the -wal into the damaged file on closing,
    // or delete a -wal it cannot read: it goes aside as it is.
    m_db.KeepJournalOnClose();
    m_db.Close();
    m_runId.reset();
    if (ours) {
        std::error_code ec;
        const fs::path aside = DamagedFileMover::MoveAside(m_path, m_nowMs, ec);
        if (aside.empty()) {
            UseMemory("it is damaged and could not be moved aside: " + ec.message());
            return false;
        }
        m_movedAsideTo = aside;
        if (ec) {
            // A new file beside the old -wal would take its pages for its own.
            UseMemory("it was damaged, and its journal could not be moved aside: " + ec.message());
            return false;
        }
    }
    OpenFile(false);
    if (!m_ready || !m_writable || !m_onDisk)
        return false;
    if (m_runStartedMs)
        InsertRun();
    return true;
}

void History::RememberIdentity()
{
    struct stat info {};
    m_haveIdentity = ::stat(m_path.c_str(), &info) == 0;
    m_device = info.st_dev;
    m_inode = info.st_ino;
}

bool History::SameFileAsOpened() const
{
    struct stat info {};
    return m_haveIdentity && ::stat(m_path.c_str(), &info) == 0 && info.st_dev == m_device &&
           info.st_ino == m_inode;
}

bool History::EnsureWritable(const char *failedWhat)
{
    if (!m_db.IsOpen() || !m_writable)
        return false;
    if (m_ready)
        return true;
    const int rc = PrepareForWriting();
    if (rc == SQLITE_OK)
        return true;
    if (rc == NewerSchema) {
        SwitchToReadOnly();
        return false;
    }
    return Failed(rc, failedWhat) && m_ready && m_writable;
}

int History::InsertRun()
{
    int rc = SQLITE_OK;
    SqliteStatement *insert = m_db.Statement("INSERT INTO runs(started_ms) VALUES(?1)", rc);
    if (!insert)
        return rc;
    StatementUse use(*insert);
    insert->Bind(1, *m_runStartedMs);
    rc = insert->Step();
    if (rc != SQLITE_DONE)
        return rc;
    m_runId = m_db.LastInsertId();
    return SQLITE_OK;
}

int History::InsertAnswer(const AnswerRecord &answer)
{
    int rc = SQLITE_OK;
    SqliteStatement *insert = m_db.Statement(
        "INSERT INTO answers(at_ms, first_value, first_suit, second_value, second_suit, kind,"
        " true_group, answer_group, right, answer_ms, run_id, filters)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
        rc);
    if (!insert)
        return rc;
    StatementUse use(*insert);
    insert->Bind(1, answer.atMs);
    insert->Bind(2, answer.firstValue);
    insert->Bind(3, answer.firstSuit);
    insert->Bind(4, answer.secondValue);
    insert->Bind(5, answer.secondSuit);
    insert->Bind(6, answer.kind);
    insert->Bind(7, answer.trueGroup);
    insert->Bind(8, answer.answer);
    insert->Bind(9, std::int64_t(answer.right ? 1 : 0));
    insert->Bind(10, answer.answerMs);
    if (m_runId)
        insert->Bind(11, *m_runId);
    else
        insert->BindNull(11);
    insert->Bind(12, answer.filters);
    rc = insert->Step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<std::int64_t> History::StartRun(std::int64_t startedMs)
{
    m_runStartedMs = startedMs;
    m_runId.reset();
    m_nowMs = std::max(m_nowMs, startedMs);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!EnsureWritable(StartingRun))
            return std::nullopt;
        const int rc = InsertRun();
        if (rc == SQLITE_OK) {
            Succeeded();
            return m_runId;
        }
        // A damaged file is replaced, and the run starts again in the new one.
        if (!Failed(rc, StartingRun))
            return std::nullopt;
        if (m_runId)
            return m_runId;
    }
    return std::nullopt;
}

bool History::Record(const AnswerRecord &answer)
{
    if (!answer.IsValid())
        return false;
    m_nowMs = std::max(m_nowMs, answer.atMs);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!EnsureWritable(SavingAnswer))
            return false;
        int rc = SQLITE_OK;
        if (m_runStartedMs && !m_runId)
            rc = InsertRun();
        if (rc == SQLITE_OK)
            rc = InsertAnswer(answer);
        if (rc == SQLITE_OK) {
            Succeeded();
            return true;
        }
        if (!Failed(rc, SavingAnswer))
            return false;
    }
    return false;
}

bool History::Clear()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!EnsureWritable(Clearing))
            return false;
        // The snapshots were made from the answers: they go with them, at once.
        const int rc = m_db.Exec("BEGIN IMMEDIATE; DELETE FROM answers; DELETE FROM snapshots;"
                                 " COMMIT");
        if (rc == SQLITE_OK) {
            Succeeded();
            return true;
        }
        m_db.Exec("ROLLBACK");
        if (!Failed(rc, Clearing))
            return false;
    }
    return false;
}

std::string History::StatusSentence() const
{
    if (m_path.empty()) {
        return m_db.IsOpen() ? "Tarvik has no history file, so this run's answers are kept only"
                               " until Tarvik closes."
                             : "No history file is open.";
    }
    const std::string file = m_path.string();
    switch (m_state) {
    case HistoryState::Ok:
        return "Answers are saved in " + file + ".";
    case HistoryState::CorruptMovedAside:
        return "The history file " + file + " was damaged, so Tarvik moved it to " +
               m_movedAsideTo.string() + " and started a new history.";
    case HistoryState::ReadOnlyNewer:
        return "The history file " + file +
               " comes from a newer version of Tarvik, so it is only read and new answers are"
               " not saved.";
    case HistoryState::CannotWrite:
        if (!m_failedWhat.empty())
            return "Tarvik cannot write to the history file " + file + " (" + m_detail + "), so " +
                   m_failedWhat + ".";
        return "Tarvik cannot write to the history file " + file + " (" + m_baseDetail +
               "), so it is only read and new answers are not saved.";
    case HistoryState::Unavailable:
        return "Tarvik cannot use the history file " + file + " (" + m_baseDetail +
               "), so this run's answers are kept only until Tarvik closes.";
    case HistoryState::DiskFull:
        return "The disk holding the history file " + file + " is full, so " + m_failedWhat + ".";
    case HistoryState::Busy:
        return "The history file " + file + " is locked by another program, so " + m_failedWhat +
               ".";
    case HistoryState::Failed:
        return "The history file " + file + " gave an error (" + m_detail + "), so " +
               m_failedWhat + ".";
    }
    return {};
}

// ---- Statistics ----

std::string History::Where(const Scope &scope, const std::string &condition)
{
    std::string where;
    auto add = [&where](const char *term) {
        where += where.empty() ? " WHERE " : " AND ";
        where += term;
    };
    if (!condition.empty())
        add(condition.c_str());
    if (scope.sinceMs > 0)
        add("at_ms >= :since");
    if (scope.runId)
        add("run_id = :run");
    return where;
}

void History::BindScope(SqliteStatement &statement, const Scope &scope)
{
    statement.BindNamed(":since", scope.sinceMs);
    if (scope.runId)
        statement.BindNamed(":run", *scope.runId);
}

SqliteStatement *History::Query(const std::string &sql, const char *failedWhat)
{
    if (!m_db.IsOpen())
        return nullptr;
    // Reading needs our tables, not the write settings: a file kept busy at
    // opening still shows its statistics without waiting on the lock again.
    if (!m_ready && m_schemaVersion < HistorySchema::OldestReadable && !EnsureWritable(failedWhat))
        return nullptr;
    int rc = SQLITE_OK;
    SqliteStatement *statement = m_db.Statement(sql, rc);
    if (!statement)
        Failed(rc, failedWhat);
    return statement;
}

template <typename Row>
bool History::ForEachRow(const std::string &sql, const Scope &scope, const char *failedWhat,
                         const std::function<void(SqliteStatement &)> &bind, Row &&row)
{
    SqliteStatement *statement = Query(sql, failedWhat);
    if (!statement)
        return false;
    int rc = SQLITE_OK;
    {
        StatementUse use(*statement);
        BindScope(*statement, scope);
        if (bind)
            bind(*statement);
        while ((rc = statement->Step()) == SQLITE_ROW)
            row(*statement);
    }
    if (rc == SQLITE_DONE)
        return true;
    Failed(rc, failedWhat);
    return false;
}

std::int64_t History::CountAnswers(const Scope &scope)
{
    std::int64_t count = 0;
    ForEachRow("SELECT COUNT(*) FROM answers" + Where(scope), scope, ReadingStatistics, {},
               [&](SqliteStatement &row) { count = row.Int(0); });
    return count;
}

bool History::Tally(const Scope &scope, std::vector<TallyRow> &rows)
{
    // One pass over answers_confusion, in its own order, gives every count
    // the window shows: per kind, per group and per cell.
    rows.clear();
    const bool ok = ForEachRow(
        "SELECT true_group, answer_group, kind, COUNT(*), SUM(right), MAX(at_ms) FROM answers" +
            Where(scope) + " GROUP BY true_group, answer_group, kind",
        scope, ReadingStatistics, {}, [&](SqliteStatement &row) {
            TallyRow tally{int(row.Int(0)), int(row.Int(1)), std::string(row.Text(2)),
                           row.Int(3), row.Int(4), row.Int(5)};
            // A group a newer Tarvik added is not ours to show.
            if (tally.truth >= 0 && tally.truth < GroupCount && tally.answered >= 0 &&
                tally.answered < GroupCount)
                rows.push_back(std::move(tally));
        });
    if (!ok)
        rows.clear();
    return ok;
}

template <typename Key>
std::map<Key, double> History::Medians(const char *column,
                                       const std::map<Key, std::int64_t> &counts,
                                       const Scope &scope)
{
    std::map<Key, double> medians;
    if (scope.runId) {
        // One run is a few hundred answers: number them all at once.
        const std::string sql =
            std::string("SELECT key, AVG(answer_ms) FROM (SELECT ") + column +
            " AS key, answer_ms, ROW_NUMBER() OVER (PARTITION BY " + column +
            " ORDER BY answer_ms) AS rn, COUNT(*) OVER (PARTITION BY " + column +
            ") AS n FROM answers" + Where(scope) +
            ") WHERE rn IN ((n + 1) / 2, (n + 2) / 2) GROUP BY key";
        ForEachRow(sql, scope, ReadingStatistics, {}, [&](SqliteStatement &row) {
            if constexpr (std::is_same_v<Key, std::string>)
                medians[std::string(row.Text(0))] = row.Double(1);
            else
                medians[row.Int(0)] = row.Double(1);
        });
        return medians;
    }
    // Over the whole history, numbering every row would copy them all aside
    // first; instead walk the (key, answer_ms) index to the middle one or two.
    const std::string sql =
        std::string("SELECT AVG(answer_ms) FROM (SELECT answer_ms FROM answers") +
        Where(scope, std::string(column) + " = :key") +
        " ORDER BY answer_ms LIMIT :take OFFSET :skip)";
    for (const auto &[key, count] : counts) {
        if (count <= 0)
            continue;
        const bool ok = ForEachRow(
            sql, scope, ReadingStatistics,
            [&, key = std::cref(key), count = count](SqliteStatement &statement) {
                statement.BindNamed(":key", key.get());
                statement.BindNamed(":take", 2 - count % 2);
                statement.BindNamed(":skip", (count - 1) / 2);
            },
            [&](SqliteStatement &row) { medians[key] = row.Double(0); });
        if (!ok)
            break;
    }
    return medians;
}

std::vector<KindStatistics> History::KindsFrom(const std::vector<TallyRow> &tally,
                                               const Scope &scope)
{
    std::map<std::string, KindStatistics> kinds;
    std::map<std::string, std::int64_t> counts;
    for (const TallyRow &row : tally) {
        KindStatistics &kind = kinds[row.kind];
        kind.kind = row.kind;
        kind.answers += row.count;
        kind.right += row.right;
        kind.lastAnsweredMs = std::max(kind.lastAnsweredMs, row.lastMs);
        counts[row.kind] += row.count;
    }
    const auto medians = Medians<std::string>("kind", counts, scope);
    std::vector<KindStatistics> result;
    result.reserve(kinds.size());
    for (auto &[name, kind] : kinds) {
        kind.wrong = kind.answers - kind.right;
        if (const auto found = medians.find(name); found != medians.end())
            kind.medianAnswerMs = found->second;
        result.push_back(std::move(kind));
    }
    return result;
}

std::array<GroupStatistics, GroupCount> History::GroupsFrom(const std::vector<TallyRow> &tally,
                                                            const Scope &scope)
{
    std::array<GroupStatistics, GroupCount> groups{};
    std::array<std::int64_t, GroupCount> right{};
    std::map<std::int64_t, std::int64_t> counts;
    for (const TallyRow &row : tally) {
        groups[row.truth].answers += row.count;
        right[row.truth] += row.right;
        counts[row.truth] += row.count;
    }
    const auto medians = Medians<std::int64_t>("true_group", counts, scope);
    for (int group = 0; group < GroupCount; ++group) {
        GroupStatistics &stats = groups[group];
        if (stats.answers == 0)
            continue;
        stats.successRate = double(right[group]) / double(stats.answers);
        if (const auto found = medians.find(group); found != medians.end())
            stats.medianAnswerMs = found->second;
    }
    return groups;
}

ConfusionMatrix History::ConfusionFrom(const std::vector<TallyRow> &tally)
{
    ConfusionMatrix matrix{};
    for (const TallyRow &row : tally)
        matrix[row.truth][row.answered] += row.count;
    return matrix;
}

StatisticsOverview History::Overview(const Scope &scope)
{
    std::vector<TallyRow> tally;
    if (!Tally(scope, tally))
        return {};
    StatisticsOverview overview;
    for (const TallyRow &row : tally)
        overview.answers += row.count;
    overview.kinds = KindsFrom(tally, scope);
    overview.groups = GroupsFrom(tally, scope);
    overview.confusion = ConfusionFrom(tally);
    return overview;
}

std::vector<KindStatistics> History::ByKind(const Scope &scope)
{
    std::vector<TallyRow> tally;
    return Tally(scope, tally) ? KindsFrom(tally, scope) : std::vector<KindStatistics>{};
}

std::array<GroupStatistics, GroupCount> History::ByGroup(const Scope &scope)
{
    std::vector<TallyRow> tally;
    if (!Tally(scope, tally))
        return {};
    return GroupsFrom(tally, scope);
}

ConfusionMatrix History::Confusion(const Scope &scope)
{
    std::vector<TallyRow> tally;
    return Tally(scope, tally) ? ConfusionFrom(tally) : ConfusionMatrix{};
}

std::vector<KindCount> History::ConfusionKinds(int trueGroup, int answered, const Scope &scope)
{
    std::vector<KindCount> kinds;
    const bool ok = ForEachRow(
        "SELECT kind, COUNT(*) AS n FROM answers" +
            Where(scope, "true_group = :truth AND answer_group = :answered") +
            " GROUP BY kind ORDER BY n DESC, kind",
        scope, ReadingStatistics,
        [&](SqliteStatement &statement) {
            statement.BindNamed(":truth", std::int64_t(trueGroup));
            statement.BindNamed(":answered", std::int64_t(answered));
        },
        [&](SqliteStatement &row) { kinds.push_back({std::string(row.Text(0)), row.Int(1)}); });
    return ok ? kinds : std::vector<KindCount>{};
}

std::vector<DayStatistics> History::ByDay(int days, std::int64_t nowMs, const Scope &scope)
{
    // A hundred years is more than any window shows, and keeps a wrong
    // argument from asking for gigabytes.
    constexpr int MaxDays = 36'525;
    if (days <= 0)
        return {};
    days = std::min(days, MaxDays);
    const std::int64_t first = UtcTime::DayStart(nowMs) - std::int64_t(days - 1) * UtcTime::DayMs;
    const std::int64_t end = UtcTime::DayStart(nowMs) + UtcTime::DayMs;
    std::vector<DayStatistics> result(static_cast<std::size_t>(days));
    for (int day = 0; day < days; ++day)
        result[std::size_t(day)].dayStartMs = first + std::int64_t(day) * UtcTime::DayMs;
    const bool ok = ForEachRow(
        "SELECT (at_ms - :first) / 86400000, COUNT(*), SUM(right) FROM answers" +
            Where(scope, "at_ms >= :first AND at_ms < :end") + " GROUP BY 1",
        scope, ReadingStatistics,
        [&](SqliteStatement &statement) {
            statement.BindNamed(":first", first);
            statement.BindNamed(":end", end);
        },
        [&](SqliteStatement &row) {
            const std::int64_t day = row.Int(0);
            if (day < 0 || day >= days)
                return;
            result[std::size_t(day)].answers = row.Int(1);
            result[std::size_t(day)].right = row.Int(2);
        });
    if (!ok) {
        for (DayStatistics &day : result)
            day.answers = day.right = 0;
    }
    return result;
}

namespace {

// The order of answers_time, spelt out to the row id: a replay in parts then
// meets the answers of one millisecond in the order a whole one does, and
// the index still gives the rows sorted.
constexpr const char *ReplayOrder = " ORDER BY at_ms, kind, right, answer_ms, run_id, id";

} // namespace

bool History::ForEachAnswer(const std::function<void(const AnswerTrace &)> &visit,
                            const Scope &scope)
{
    return ForEachRow(
        "SELECT at_ms, kind, right, answer_ms FROM answers" + Where(scope) + ReplayOrder, scope,
        ReadingStatistics, {}, [&](SqliteStatement &row) {
            visit(AnswerTrace{row.Int(0), row.Text(1), row.Int(2) != 0, row.Int(3)});
        });
}

bool History::ForEachAnswerAfter(std::int64_t afterMs,
                                 const std::function<void(const AnswerTrace &)> &visit)
{
    return ForEachRow(
        std::string("SELECT at_ms, kind, right, answer_ms FROM answers WHERE at_ms > :after") +
            ReplayOrder,
        {}, ReadingStatistics,
        [afterMs](SqliteStatement &statement) { statement.BindNamed(":after", afterMs); },
        [&](SqliteStatement &row) {
            visit(AnswerTrace{row.Int(0), row.Text(1), row.Int(2) != 0, row.Int(3)});
        });
}

// ---- Snapshots ----
//
// A snapshot still covers its answers when as many are there up to its time
// as it says: answers are only ever added, or all deleted by Clear(), which
// deletes the snapshots too. The count is all answers less those after the
// time: SQLite counts a whole table from its smallest index without reading
// the rows, and the answers after a recent snapshot are few.

bool History::HasSnapshots() const
{
    return m_schemaVersion == HistorySchema::Version;
}

bool History::SaveSnapshot(std::string_view name, const Snapshot &snapshot)
{
    if (!m_db.IsOpen() || !m_writable || !m_ready || !HasSnapshots())
        return false;
    // One statement, so that the check and the write see the same answers.
    int rc = SQLITE_OK;
    SqliteStatement *save = m_db.Statement(
        "INSERT OR REPLACE INTO snapshots(name, covers_answers, covers_ms, data)"
        " SELECT ?1, ?2, ?3, ?4 WHERE (SELECT COUNT(*) FROM answers)"
        " - (SELECT COUNT(*) FROM answers WHERE at_ms > ?3) = ?2",
        rc);
    if (!save)
        return false;
    StatementUse use(*save);
    save->Bind(1, name);
    save->Bind(2, snapshot.coversAnswers);
    save->Bind(3, snapshot.coversMs);
    save->Bind(4, snapshot.data);
    return save->Step() == SQLITE_DONE && m_db.Changes() == 1;
}

std::optional<Snapshot> History::LoadSnapshot(std::string_view name)
{
    if (!m_db.IsOpen() || !HasSnapshots())
        return std::nullopt;
    int rc = SQLITE_OK;
    SqliteStatement *load = m_db.Statement(
        "SELECT covers_answers, covers_ms, data, (SELECT COUNT(*) FROM answers)"
        " - (SELECT COUNT(*) FROM answers WHERE at_ms > covers_ms) FROM snapshots WHERE name = ?1",
        rc);
    if (!load)
        return std::nullopt;
    StatementUse use(*load);
    load->Bind(1, name);
    if (load->Step() != SQLITE_ROW || load->Int(3) != load->Int(0))
        return std::nullopt;
    return Snapshot{load->Int(0), load->Int(1), std::string(load->Text(2))};
}

bool History::ExportCsv(std::ostream &out, const Scope &scope)
{
    CsvWriter csv(out);
    for (const char *name : {"time", "run", "first_value", "first_suit", "second_value",
                             "second_suit", "kind", "group", "answer", "right", "answer_ms",
                             "filters"})
        csv.Field(name);
    csv.EndRow();
    const bool ok = ForEachRow(
        "SELECT at_ms, run_id, first_value, first_suit, second_value, second_suit, kind,"
        " true_group, answer_group, right, answer_ms, filters FROM answers" +
            Where(scope) + " ORDER BY at_ms, id",
        scope, Exporting, {}, [&](SqliteStatement &row) {
            csv.Field(UtcTime::Iso8601(row.Int(0)));
            if (row.IsNull(1))
                csv.Field(std::string_view());
            else
                csv.Field(row.Int(1));
            for (int column = 2; column <= 5; ++column)
                csv.Field(row.Int(column));
            csv.Field(row.Text(6));
            for (int column = 7; column <= 10; ++column)
                csv.Field(row.Int(column));
            csv.Field(row.Text(11));
            csv.EndRow();
        });
    return ok && out.good();
}

} // namespace tarvik
