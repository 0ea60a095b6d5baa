#include "history/HistoryDatabase.h"

#include "history/DamagedFileMover.h"
#include "history/HistorySchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvik {

namespace fs = std::filesystem;

namespace {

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

fs::path FolderOf(const fs::path &path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

} // namespace

HistoryDatabase::~HistoryDatabase()
{
    Close();
}

void HistoryDatabase::Close()
{
    m_db.Close();
    m_path.clear();
    m_options = {};
    m_nowMs = 0;
    m_noFileNamed = false;
    m_state = m_baseState = HistoryState::Unavailable;
    m_baseProblem = {};
    m_failureReason.clear();
    m_failed = HistoryOperation::None;
    m_movedAsideTo.clear();
    m_onDisk = m_writable = m_ready = m_legacyView = false;
    m_schemaVersion = 0;
    ++m_generation;
    m_haveIdentity = false;
}

bool HistoryDatabase::IsCurrentForm() const
{
    return m_schemaVersion == HistorySchema::Version;
}

void HistoryDatabase::NoteTime(std::int64_t ms)
{
    m_nowMs = std::max(m_nowMs, ms);
}

HistoryStatus HistoryDatabase::Status() const
{
    HistoryStatus status;
    status.state = m_state;
    status.path = m_path;
    status.movedAsideTo = m_movedAsideTo;
    status.failed = m_failed;
    status.problem = m_noFileNamed ? FileProblem::NoFileNamed : m_baseProblem.problem;
    status.systemReason =
        m_failed != HistoryOperation::None ? m_failureReason : m_baseProblem.systemReason;
    return status;
}

HistoryState HistoryDatabase::Open(const fs::path &path, std::int64_t nowMs,
                               const HistoryOptions &options)
{
    Close();
    m_path = path;
    m_options = options;
    m_nowMs = nowMs;
    if (m_path.empty()) {
        // SQLite would take "" for a private temporary file: say so instead.
        m_noFileNamed = true;
        UseMemory({});
        return m_state;
    }
    // Only a regular file or nothing at all: SQLite would otherwise write
    // its journal beside a device (/dev/full-journal) or read a FIFO.
    struct stat link {};
    if (::lstat(m_path.c_str(), &link) == 0) {
        struct stat target {};
        const bool resolved = ::stat(m_path.c_str(), &target) == 0;
        if (resolved && S_ISDIR(target.st_mode)) {
            UseMemory({FileProblem::IsAFolder, {}});
            return m_state;
        }
        if (!resolved || !S_ISREG(target.st_mode)) {
            UseMemory({FileProblem::NotARegularFile, {}});
            return m_state;
        }
    }
    // A folder that cannot be made shows up as a file that cannot be opened.
    m_folderError.clear();
    if (m_path.has_parent_path())
        fs::create_directories(m_path.parent_path(), m_folderError);
    OpenFile(true);
    return m_state;
}

void HistoryDatabase::OpenFile(bool mayMoveAside)
{
    m_onDisk = true;
    m_writable = true;
    m_ready = false;
    m_legacyView = false;
    m_haveIdentity = false;
    int rc = m_db.Open(m_path.string(),
                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        UseMemory(WhyNotOpened(m_db.OpenFailure()));
        return;
    }
    ++m_generation;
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
            UseMemory({FileProblem::Damaged, {}});
        return;
    case Fault::CannotWrite:
        // A WAL file whose folder refuses the -wal and -shm files lands here.
        SwitchToReadOnly();
        return;
    default:
        // Busy, full or failing: keep the connection, and prepare the file
        // with the next answer, reading the version again under the lock.
        Failed(rc, HistoryOperation::Preparing);
        return;
    }
}

HistoryDatabase::Problem HistoryDatabase::WhyNotWritable(const fs::path &path)
{
    if (::access(path.c_str(), W_OK) != 0)
        return {FileProblem::FileRefusesWrites, std::strerror(errno)};
    if (::access(FolderOf(path).c_str(), W_OK) != 0)
        return {FileProblem::FolderRefusesWrites, std::strerror(errno)};
    return {FileProblem::WritesRefused, {}};
}

// In the words of the system call that really failed: SQLite reports only
// its last attempt.
HistoryDatabase::Problem HistoryDatabase::WhyNotOpened(const std::string &sqliteReason) const
{
    std::error_code ec;
    if (fs::exists(m_path, ec))
        return {FileProblem::CannotOpen, sqliteReason};
    if (m_folderError)
        return {FileProblem::FolderCannotBeMade, m_folderError.message()};
    if (::access(FolderOf(m_path).c_str(), W_OK) != 0)
        return {FileProblem::FolderRefusesWrites, std::strerror(errno)};
    return {FileProblem::CannotOpen, sqliteReason};
}

void HistoryDatabase::SwitchToReadOnly()
{
    const Problem why = WhyNotWritable(m_path);
    m_db.Close();
    if (!OpenReadOnly(why))
        UseMemory(why);
}

bool HistoryDatabase::OpenReadOnly(const Problem &whyNotWritable)
{
    m_onDisk = true;
    m_writable = false;
    m_ready = true;
    m_legacyView = false;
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
    ++m_generation;
    const bool newer = version > HistorySchema::Version;
    m_baseState = newer ? HistoryState::ReadOnlyNewer : HistoryState::CannotWrite;
    m_state = m_baseState;
    m_baseProblem = newer ? Problem{} : whyNotWritable;
    m_schemaVersion = version;
    ReadAsCurrentForm(version);
    return true;
}

void HistoryDatabase::UseMemory(const Problem &why)
{
    m_db.Close();
    m_onDisk = false;
    m_writable = true;
    m_legacyView = false;
    m_haveIdentity = false;
    m_baseState = HistoryState::Unavailable;
    m_state = m_baseState;
    m_baseProblem = why;
    m_ready = m_db.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) == SQLITE_OK &&
              HistorySchema::Upgrade(m_db, 0, m_options.legacyUtcOffsetMinutes) == SQLITE_OK;
    m_schemaVersion = m_ready ? HistorySchema::Version : 0;
    ++m_generation;
}

void HistoryDatabase::ReadAsCurrentForm(std::int64_t version)
{
    if (version < HistorySchema::OldestReadable || version >= HistorySchema::Version)
        return;
    // Temporary objects live beside the file, never in it: fine read-only.
    m_legacyView =
        m_db.Exec(HistorySchema::LegacyAnswersView(m_options.legacyUtcOffsetMinutes)) == SQLITE_OK;
}

int HistoryDatabase::PrepareForWriting()
{
    int rc = Prepare();
    if (rc == SQLITE_OK) {
        m_ready = true;
        m_schemaVersion = HistorySchema::Version;
    } else if (rc != NewerSchema) {
        // Read as it stands until the next try.
        ReadAsCurrentForm(m_schemaVersion);
    }
    return rc;
}

int HistoryDatabase::Prepare()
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
    // The upgrade alters the file's own table, which the view hides.
    if (m_legacyView) {
        if (int rc = m_db.Exec("DROP VIEW temp.answers"); rc != SQLITE_OK)
            return rc;
        m_legacyView = false;
    }
    // Under the write lock, so that two Tarviks starting together upgrade once.
    if (int rc = m_db.Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return rc;
    std::int64_t version = 0;
    int rc = m_db.QueryInt("PRAGMA user_version", version);
    if (rc == SQLITE_OK && version > HistorySchema::Version)
        rc = NewerSchema;
    if (rc == SQLITE_OK && version < HistorySchema::Version)
        rc = HistorySchema::Upgrade(m_db, int(version), m_options.legacyUtcOffsetMinutes);
    if (rc == SQLITE_OK)
        rc = m_db.Exec("COMMIT");
    if (rc != SQLITE_OK)
        m_db.Exec("ROLLBACK");
    return rc;
}

HistoryDatabase::Fault HistoryDatabase::Classify(int rc)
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

bool HistoryDatabase::Failed(int rc, HistoryOperation operation)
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
    m_failureReason = m_db.Reason(rc);
    m_failed = operation;
    return false;
}

void HistoryDatabase::Succeeded()
{
    m_state = m_baseState;
    m_failureReason.clear();
    m_failed = HistoryOperation::None;
}

bool HistoryDatabase::Recover()
{
    // Only the file this connection opened: another Tarvik may have moved it
    // already and started a new one under the same name.
    const bool ours = m_onDisk && SameFileAsOpened();
    // SQLite would otherwise fold the -wal into the damaged file on closing,
    // or delete a -wal it cannot read: it goes aside as it is.
    m_db.KeepJournalOnClose();
    m_db.Close();
    m_failed = HistoryOperation::None;
    m_failureReason.clear();
    if (ours) {
        std::error_code ec;
        const fs::path aside = DamagedFileMover::MoveAside(m_path, m_nowMs, ec);
        if (aside.empty()) {
            UseMemory({FileProblem::DamagedNotMovable, ec.message()});
            return false;
        }
        m_movedAsideTo = aside;
        if (ec) {
            // A new file beside the old -wal would take its pages for its own.
            UseMemory({FileProblem::JournalNotMovable, ec.message()});
            return false;
        }
    }
    OpenFile(false);
    return m_ready && m_writable && m_onDisk;
}

void HistoryDatabase::RememberIdentity()
{
    struct stat info {};
    m_haveIdentity = ::stat(m_path.c_str(), &info) == 0;
    m_device = info.st_dev;
    m_inode = info.st_ino;
}

bool HistoryDatabase::SameFileAsOpened() const
{
    struct stat info {};
    return m_haveIdentity && ::stat(m_path.c_str(), &info) == 0 && info.st_dev == m_device &&
           info.st_ino == m_inode;
}

bool HistoryDatabase::EnsureWritable(HistoryOperation operation)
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
    return Failed(rc, operation) && m_ready && m_writable;
}

SqliteStatement *HistoryDatabase::Query(const std::string &sql, HistoryOperation operation)
{
    if (!m_db.IsOpen())
        return nullptr;
    // Reading needs our tables, not the write settings: a file kept busy at
    // opening still shows its statistics without waiting on the lock again.
    if (!m_ready && m_schemaVersion < HistorySchema::OldestReadable && !EnsureWritable(operation))
        return nullptr;
    int rc = SQLITE_OK;
    SqliteStatement *statement = m_db.Statement(sql, rc);
    if (!statement)
        Failed(rc, operation);
    return statement;
}

bool HistoryDatabase::ForEachRow(const std::string &sql, HistoryOperation operation,
                             const std::function<void(SqliteStatement &)> &bind,
                             const std::function<void(SqliteStatement &)> &row)
{
    SqliteStatement *statement = Query(sql, operation);
    if (!statement)
        return false;
    int rc = SQLITE_OK;
    {
        StatementUse use(*statement);
        if (bind)
            bind(*statement);
        while ((rc = statement->Step()) == SQLITE_ROW)
            row(*statement);
    }
    if (rc == SQLITE_DONE)
        return true;
    Failed(rc, operation);
    return false;
}

} // namespace tarvik
