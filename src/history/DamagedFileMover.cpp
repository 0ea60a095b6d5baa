/*
 * Renames a damaged database and its companions to a free name built from the UTC time.
 * MoveAside() looks for a candidate whose own name and companion names are all free, moves the
 * database first, then the companions to match. The rename itself refuses a taken name, so another
 * process claiming it in between only costs a further try.
 */
#include "history/DamagedFileMover.h"

#include "history/UtcTime.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <string>

namespace tarvik {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path &file, const std::string &suffix)
{
    fs::path result = file;
    result += suffix;
    return result;
}

// Renames without replacing an existing target; EEXIST when the name is taken.
int RenameNoReplace(const fs::path &from, const fs::path &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without RENAME_NOREPLACE: a hard link refuses a taken
    // name just as well.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

bool AnyTaken(const fs::path &base)
{
    // A leftover companion alone also rules a name out, or the moved database would be paired with
    // it. symlink_status does not follow links, so a dangling link counts as taken too.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec)))
        return true;
    for (const char *companion : DamagedFileMover::Companions) {
        if (fs::exists(fs::symlink_status(WithSuffix(base, companion), ec)))
            return true;
    }
    return false;
}

} // namespace

fs::path DamagedFileMover::MoveAside(const fs::path &file, std::int64_t nowMs, std::error_code &ec)
{
    ec.clear();
    const std::string stem = ".corrupt-" + UtcTime::FileStamp(nowMs);
    fs::path target;
    // The first name has no number and the second ends in -2; after 9999 names the search gives up
    // with file_exists.
    for (int counter = 1; counter < 10000; ++counter) {
        const fs::path candidate =
            WithSuffix(file, counter == 1 ? stem : stem + "-" + std::to_string(counter));
        if (AnyTaken(candidate))
            continue;
        const int error = RenameNoReplace(file, candidate);
        if (error == EEXIST)
            continue; // taken between the look and the move
        if (error != 0) {
            ec.assign(error, std::generic_category());
            return {};
        }
        target = candidate;
        break;
    }
    if (target.empty()) {
        ec = std::make_error_code(std::errc::file_exists);
        return {};
    }
    // A failure does not end this loop: the other companions still move, and ec keeps the last
    // error beside the returned path.
    for (const char *companion : Companions) {
        const fs::path from = WithSuffix(file, companion);
        std::error_code missing;
        if (!fs::exists(fs::symlink_status(from, missing)))
            continue;
        if (const int error = RenameNoReplace(from, WithSuffix(target, companion)); error != 0)
            ec.assign(error, std::generic_category());
    }
    return target;
}

} // namespace tarvik
