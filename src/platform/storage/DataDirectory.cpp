/*
 * Works out one data folder and creates it on demand: an explicitly set folder wins, then the
 * environment, then the user's home. The path is worked out again on each call, so a later set or
 * reset changes what the next call returns.
 */
#include "platform/storage/DataDirectory.h"
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

namespace {
std::string& override_() {
    static std::string dir;
    return dir;
}

std::filesystem::path home() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}
} // namespace

void DataDirectory::set(const std::string& dir) { override_() = dir; }

std::filesystem::path DataDirectory::path() {
    if (!override_().empty()) return override_();
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored, as the base-directory
    // rules say.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return std::filesystem::path(x) / "zorpvantle";
    return home() / ".local" / "share" / "zorpvantle";
}

bool DataDirectory::ensure() {
    std::error_code ec;
    const auto dir = path();
    // A folder that is already there keeps its mode.
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir.parent_path(), ec);
    // mkdir sets the owner-only mode, which create_directories cannot; the parents get default
    // modes. The second check accepts a folder another process made in the meantime.
    if (::mkdir(dir.c_str(), 0700) != 0 && !std::filesystem::is_directory(dir, ec)) return false;
    return true;
}


void DataDirectory::reset() { override_().clear(); }
} // namespace platform::storage
