/*
 * Renames a damaged file to a time-stamped name nobody uses yet, then takes its companion files
 * along under the same new name. The main file goes first, so a failure there leaves the
 * companions where they were.
 */
#include "platform/storage/BrokenFile.h"
#include <cstdio>
#include <ctime>
#include <string>

namespace platform::storage {

namespace fs = std::filesystem;

namespace {

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

std::string timeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

bool taken(const fs::path& p) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as taken and the
    // rename does not replace it.
    if (fs::exists(fs::symlink_status(p, ec))) return true;
    for (const char* c : kCompanions)
        if (fs::exists(fs::symlink_status(p.string() + c, ec))) return true;
    return false;
}

} // namespace

std::optional<fs::path> BrokenFile::moveAside(const fs::path& file) {
    const std::string base = file.string() + ".broken-" + timeNow();
    fs::path target = base;
    // With the plain name taken, "-2" is tried, then "-3", up to "-1000"; after that the move is
    // given up.
    for (int n = 2; taken(target); ++n) {
        if (n > 1000) return std::nullopt;
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) return std::nullopt;
    // A journal or log left beside the old file belongs to it, never to the new one.
    for (const char* c : kCompanions) {
        const fs::path companion = file.string() + c;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, target.string() + c, ec);
        // A companion that cannot be renamed is deleted, because SQLite would apply it to the new
        // database made at the old path.
        if (ec && !fs::remove(companion, ec)) return std::nullopt;
    }
    return target;
}

} // namespace platform::storage
