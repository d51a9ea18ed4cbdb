#pragma once
#include <filesystem>
#include <optional>

namespace platform::storage {

// Moving a damaged database file out of the way, so a new one can be made in its place while the
// old bytes stay for whoever wants to look at them.
class BrokenFile {
public:
    // Renames `file` to its name plus ".broken-" and the present time (UTC, YYYYMMDD-HHMMSS; "-2",
    // "-3", ... follow when that name is taken), together with its SQLite companions ("-wal",
    // "-shm", "-journal"), which keep their suffix after the new name so they stay with it. The
    // new path of `file`, or nullopt when it could not be moved.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);
};

} // namespace platform::storage
