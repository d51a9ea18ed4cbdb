#pragma once
#include <filesystem>
#include <string>

namespace platform::storage {

// The folder that holds this installation's own files (the local store and its key):
// $XDG_DATA_HOME/zorpvantle, or ~/.local/share/zorpvantle, unless a folder was set explicitly
// (the --data-dir option; tests; several players on one machine).
class DataDirectory {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    // Uses `dir` from now on; the empty text goes back to the default.
    static void set(const std::string& dir);
    static std::filesystem::path path();
    // Creates the folder (owner-only access) when missing; false when that fails.
    static bool ensure();
};

} // namespace platform::storage
