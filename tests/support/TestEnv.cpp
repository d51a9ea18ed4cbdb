#include "support/TestEnv.h"
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    // Made by mkdtemp in $TMPDIR (or the system's temporary folder), so no two tests share one.
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path sourceDir() {
    if (const char* s = std::getenv("ZV_SOURCE_DIR")) return s;
    return std::filesystem::current_path();
}

std::filesystem::path buildDir() { return ZV_BUILD_DIR; }

std::filesystem::path shotsDir(const std::string& suite) {
    auto dir = buildDir() / "shots" / suite;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec); // a folder another test made meanwhile is fine
    return dir;
}

} // namespace testsupport
