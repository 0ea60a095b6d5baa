#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace tarvik {

// Moves a damaged database out of the way, never deleting and never
// overwriting anything: "history.sqlite3" becomes
// "history.sqlite3.corrupt-20261216-101500" (then "...-101500-2", "-3", ...
// when that name is taken), and its -wal, -shm and -journal files move along
// under the same new name, so that SQLite still pairs them up there.
class DamagedFileMover {
public:
    // The companions SQLite keeps beside a database file.
    static constexpr const char *Companions[] = {"-wal", "-shm", "-journal"};

    // The new name of the database file, or an empty path with ec set. If a
    // companion cannot follow, ec is set too: the caller must not start a new
    // database at `file`, or SQLite would pair it with the old companion.
    static std::filesystem::path MoveAside(const std::filesystem::path &file, std::int64_t nowMs,
                                           std::error_code &ec);
};

} // namespace tarvik
