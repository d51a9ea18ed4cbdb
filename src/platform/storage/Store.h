#pragma once
#include "platform/core/Value.h"
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace platform::storage {

class SecretSealer;

// A named persistent map from text keys to typed values (text, whole number, real number, flag),
// kept in one SQLite file in the data directory. Every write is committed before the call
// returns; the file keeps a write-ahead log, so a commit survives the end of the process at any
// moment (a crash, a kill) without waiting for the disk at each one. Values under keys beginning
// with "password" are sealed (SecretSealer) before they reach the file and are never written in
// clear; when no key can be had they are not written at all.
class Store {
public:
    using Entries = std::vector<std::pair<std::string, platform::core::Value>>;

    static constexpr const char* kFileName = "store.sqlite";

    // Opens (creating when missing) the store called `name` in DataDirectory. The folder is made
    // owner-only, the database and key files 0600. A file that is not a usable database is moved
    // aside (BrokenFile) and a new one is made; the warning says where the old one went. Null when
    // no database can be had (the folder or file cannot be made, opened or written).
    static std::unique_ptr<Store> open(const std::string& name);
    // Whether values under `key` are sealed on disk.
    static bool isSealedKey(const std::string& key);

    // Every entry, ordered by key. Entries that cannot be read back (unknown type, a sealed value
    // that does not open) are left out; the keys of sealed values that are there but do not open
    // (the key file was missing or replaced) go to `unreadable` when it is given.
    Entries readAll(std::vector<std::string>* unreadable = nullptr) const;
    // One entry, or the absent value.
    platform::core::Value read(const std::string& key) const;
    // Stores `value` under `key` (the absent value removes the key). False when not written.
    bool write(const std::string& key, const platform::core::Value& value);
    // Several writes in one transaction: all of them reach the file, or none.
    bool writeAll(const Entries& entries);
    // Removes every entry of this store.
    bool clear();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

private:
    enum class Opened { Ok, NotADatabase, Failed };
    Store() = default;
    // Opens `file` and makes it ready: the journal and sync modes, the table, a check of its pages.
    Opened connect(const std::filesystem::path& file);
    bool writeOne(const std::string& key, const platform::core::Value& value);
    bool exec(const char* sql);
    std::string name_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<SecretSealer> sealer_;
};

} // namespace platform::storage
