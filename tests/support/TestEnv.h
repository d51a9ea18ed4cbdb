#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh temporary folder (mkdtemp in $TMPDIR), removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The source tree (for fixtures and assets).
std::filesystem::path sourceDir();

// The build folder the tests were built in.
std::filesystem::path buildDir();

// Where the pictures of `suite` worth looking at are kept: shots/<suite> in the build folder,
// made when missing. Scratch files go in a TempDir instead.
std::filesystem::path shotsDir(const std::string& suite);

} // namespace testsupport
