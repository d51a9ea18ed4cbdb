/*
 * Keeps typed key-value entries in one SQLite table that several named stores share, each row
 * carrying its store's name. Opening prepares the file, checks and configures the database, moves
 * a damaged file aside and tries once more, then gets the sealing key. Writes go through one
 * transaction path, where a single write is a batch of one; reads go through one decoding path.
 * The type number saved with each row says how to turn its value back, and keys with the protected
 * prefix pass through the sealer both ways.
 */
#include "platform/storage/Store.h"
#include "platform/core/Log.h"
#include "platform/storage/BrokenFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SecretSealer.h"
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::storage {

using platform::core::Log;
using platform::core::Value;

namespace {

// These numbers are saved in the type column, so changing one would make existing rows decode as
// another type.
enum Type { kText = 1, kInt = 2, kReal = 3, kFlag = 4 };

// A statement that finalizes itself.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves s null, which the bool test reports and finalize accepts. Statements
    // must be gone before the connection closes, or sqlite3_close refuses.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

// What is not text, whole or real counts as a flag; writeOne handles the absent value before
// calling this.
int typeOf(const Value& v) {
    if (v.isText()) return kText;
    if (v.isInt()) return kInt;
    if (v.isReal()) return kReal;
    return kFlag;
}

// 17 significant digits bring back the same double: 0.1 is written as 0.10000000000000001 and
// reads back as 0.1.
std::string realText(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

// The text a sealed value is kept as.
std::string plainForm(const Value& v) {
    if (v.isText()) return v.asText();
    if (v.isInt()) return std::to_string(v.asInt());
    if (v.isReal()) return realText(v.asReal());
    return v.asFlag() ? "1" : "0";
}

// The reverse of plainForm: type 2 with "42" gives the whole number 42. The type comes from the
// file, so an unknown one is possible and gives no value.
std::optional<Value> fromPlainForm(int type, const std::string& s) {
    switch (type) {
    case kText: return Value(s);
    case kInt: return Value(static_cast<int64_t>(std::strtoll(s.c_str(), nullptr, 10)));
    case kReal: return Value(std::strtod(s.c_str(), nullptr));
    case kFlag: return Value(s == "1");
    default: return std::nullopt;
    }
}

// Makes the database file owner-only before SQLite opens it (SQLite gives its journal the same
// mode).
bool prepareFile(const std::filesystem::path& file) {
    // A new file is left empty, which SQLite accepts as a new database. A symbolic link under this
    // name is refused.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The mode given to open counts only for a new file, and the umask may narrow it; this sets it
    // for an old file too.
    bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Searching backwards from position 0 tests the prefix alone: "passwordHint" is sealed,
// "oldpassword" is not, and case matters.
bool Store::isSealedKey(const std::string& key) { return key.rfind("password", 0) == 0; }

std::unique_ptr<Store> Store::open(const std::string& name) {
    if (!DataDirectory::ensure()) {
        Log::warn("The local store's folder cannot be made: " + DataDirectory::path().string());
        return nullptr;
    }
    const auto dir = DataDirectory::path();
    const auto file = dir / kFileName;
    std::unique_ptr<Store> store(new Store);
    store->name_ = name;
    // Only NotADatabase leads to the file being moved. One that is merely locked or unreadable now
    // gives Failed and stays in place.
    Opened opened = prepareFile(file) ? store->connect(file) : Opened::Failed;
    if (opened == Opened::NotADatabase) {
        // The connection is closed before the file is renamed, and the pointer cleared so that
        // neither the second connect nor the destructor meets the old handle.
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        const auto moved = BrokenFile::moveAside(file);
        if (!moved) {
            Log::warn("The local store is not a usable database and cannot be moved aside: " + file.string());
            return nullptr;
        }
        Log::warn("The local store " + file.string() + " was not a usable database; it was moved to " +
                  moved->string() + " and a new one was made.");
        opened = prepareFile(file) ? store->connect(file) : Opened::Failed;
    }
    if (opened != Opened::Ok) {
        Log::warn("The local store cannot be opened: " + file.string());
        return nullptr;
    }
    // Without a sealer the store still opens: plain entries work, while protected ones are refused
    // on writing and reported as unreadable on reading.
    store->sealer_ = SecretSealer::open(dir / SecretSealer::kKeyFileName);
    if (!store->sealer_) Log::warn("The local store's key cannot be made; protected values are not saved.");
    return store;
}

Store::Opened Store::connect(const std::filesystem::path& file) {
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use one store at
    // the same time. On failure db_ may still hold a handle, which the destructor closes.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return Opened::Failed;
    // Another process holding the lock is waited for, up to one second, before a step fails as
    // busy.
    sqlite3_busy_timeout(db_, 1000);
    // What a failed step says about the file: damaged, or only not usable now (locked, no room,
    // no permission).
    auto failure = [this] {
        const int code = sqlite3_errcode(db_);
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? Opened::NotADatabase : Opened::Failed;
    };
    // Read first, change nothing before the file is known to be a store: a file that is not one
    // is moved aside as it was.
    {
        // A sound database answers with the single row "ok"; otherwise the rows describe the
        // damage. An empty new file passes.
        Statement check(db_, "PRAGMA quick_check");
        if (!check) return failure();
        if (sqlite3_step(check.s) != SQLITE_ROW) return failure();
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!verdict || std::string(verdict) != "ok") return Opened::NotADatabase;
    }
    auto hasColumns = [this] {
        // Preparing is enough to make SQLite look up the column names, so the statement is not
        // run. After a failure the error code stays readable for the caller.
        Statement columns(db_, "SELECT store, key, type, sealed, value FROM entries LIMIT 0");
        return bool(columns);
    };
    {
        // count(*) gives a row even when nothing matches, so 0 means a new database and no row
        // means an error.
        Statement table(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entries'");
        if (!table || sqlite3_step(table.s) != SQLITE_ROW) return failure();
        // A table of that name from something else, without the columns the store reads and writes.
        if (sqlite3_column_int(table.s, 0) > 0 && !hasColumns())
            return sqlite3_errcode(db_) == SQLITE_ERROR ? Opened::NotADatabase : failure();
    }
    // A write-ahead log: a commit is appended to the log and is safe from a crash of the process
    // once written; the disk is waited for only when the log is copied back into the file.
    std::string mode;
    {
        Statement st(db_, "PRAGMA journal_mode=WAL");
        if (!st) return failure();
        const int rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure();
        if (rc == SQLITE_ROW && sqlite3_column_text(st.s, 0))
            mode = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    }
    // Without the log (a file system that cannot share its index), every commit waits for the disk.
    if (!exec(mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) return failure();
    // The key pair lets two stores use the same key without clashing. The value column has no
    // type, so SQLite keeps each value in the form it was bound.
    if (!exec("CREATE TABLE IF NOT EXISTS entries ("
              " store TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL,"
              " sealed INTEGER NOT NULL, value, PRIMARY KEY (store, key)) WITHOUT ROWID"))
        return failure();
    // IF NOT EXISTS accepts a table of any shape, such as one another process made since the first
    // check, so the columns are tested again.
    if (!hasColumns()) return failure();
    return Opened::Ok;
}

Store::~Store() {
    if (db_) sqlite3_close(db_);
}

bool Store::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

Store::Entries Store::readAll(std::vector<std::string>* unreadable) const {
    Entries out;
    Statement st(db_, "SELECT key, type, sealed, value FROM entries WHERE store = ?1 ORDER BY key");
    if (!st) return out;
    sqlite3_bind_text(st.s, 1, name_.data(), static_cast<int>(name_.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        // The length comes from SQLite, so a key containing a zero byte is not cut short.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)), sqlite3_column_bytes(st.s, 0));
        const int type = sqlite3_column_int(st.s, 1);
        const bool sealed = sqlite3_column_int(st.s, 2) != 0;
        std::optional<Value> v;
        // Either sign is enough: a row marked sealed is unsealed whatever its key, and a protected
        // key stored in clear is skipped.
        if (sealed || isSealedKey(key)) {
            // A protected key is only ever read from a sealed value.
            if (!sealed || sqlite3_column_type(st.s, 3) != SQLITE_BLOB) continue;
            std::optional<std::string> plain;
            if (sealer_) {
                // SQLite gives a null pointer for an empty blob; that becomes an empty string,
                // which unseal rejects as too short.
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(st.s, 3));
                plain = sealer_->unseal(std::string(blob, blob ? size_t(sqlite3_column_bytes(st.s, 3)) : 0));
            }
            if (!plain) {
                if (unreadable) unreadable->push_back(key);
                continue;
            }
            v = fromPlainForm(type, *plain);
        } else {
            switch (type) {
            case kText: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 3));
                v = Value(t ? std::string(t, sqlite3_column_bytes(st.s, 3)) : std::string());
                break;
            }
            case kInt: v = Value(static_cast<int64_t>(sqlite3_column_int64(st.s, 3))); break;
            case kReal: v = Value(sqlite3_column_double(st.s, 3)); break;
            case kFlag: v = Value(sqlite3_column_int64(st.s, 3) != 0); break;
            // An unknown type leaves v empty, and the row is left out below.
            default: break;
            }
        }
        if (v) out.emplace_back(std::move(key), std::move(*v));
    }
    return out;
}

Value Store::read(const std::string& key) const {
    // The store is small; reading through readAll keeps one decoding path.
    for (auto& [k, v] : readAll())
        if (k == key) return v;
    // An entry that is there but cannot be decoded also ends here, so callers cannot tell it from
    // a missing one.
    return Value();
}

// Opens no transaction of its own; writeAll calls it inside one and undoes the batch when it
// returns false.
bool Store::writeOne(const std::string& key, const Value& value) {
    if (value.isAbsent()) {
        Statement st(db_, "DELETE FROM entries WHERE store = ?1 AND key = ?2");
        if (!st) return false;
        sqlite3_bind_text(st.s, 1, name_.data(), static_cast<int>(name_.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st.s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // Removing a key that is not there also ends in SQLITE_DONE and so counts as success.
        return sqlite3_step(st.s) == SQLITE_DONE;
    }
    Statement st(db_, "INSERT OR REPLACE INTO entries (store, key, type, sealed, value) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!st) return false;
    sqlite3_bind_text(st.s, 1, name_.data(), static_cast<int>(name_.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 3, typeOf(value));
    const bool sealed = isSealedKey(key);
    sqlite3_bind_int(st.s, 4, sealed ? 1 : 0);
    if (sealed) {
        // One protected entry without a key therefore fails the whole batch, plain entries
        // included.
        if (!sealer_) return false; // never in clear
        // box is gone before the statement runs below; SQLITE_TRANSIENT makes SQLite take its own
        // copy.
        const std::string box = sealer_->seal(plainForm(value));
        sqlite3_bind_blob(st.s, 5, box.data(), static_cast<int>(box.size()), SQLITE_TRANSIENT);
    } else if (value.isText()) {
        const std::string t = value.asText();
        sqlite3_bind_text(st.s, 5, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (value.isInt()) {
        sqlite3_bind_int64(st.s, 5, value.asInt());
    } else if (value.isReal()) {
        sqlite3_bind_double(st.s, 5, value.asReal());
    } else {
        sqlite3_bind_int(st.s, 5, value.asFlag() ? 1 : 0);
    }
    return sqlite3_step(st.s) == SQLITE_DONE;
}

bool Store::write(const std::string& key, const Value& value) { return writeAll({{key, value}}); }

bool Store::writeAll(const Entries& entries) {
    // IMMEDIATE takes the write lock at the start, so a busy database shows here and not halfway
    // through the batch.
    if (!exec("BEGIN IMMEDIATE")) return false;
    // Entries go in order, so when a key appears twice the later value stays.
    for (const auto& [k, v] : entries) {
        if (!writeOne(k, v)) {
            exec("ROLLBACK");
            return false;
        }
    }
    if (exec("COMMIT")) return true;
    // A failed commit can leave the transaction open, and the next BEGIN would then fail.
    exec("ROLLBACK");
    return false;
}

// Other stores in the same file keep their rows. The single statement is its own transaction, and
// an already empty store counts as cleared.
bool Store::clear() {
    Statement st(db_, "DELETE FROM entries WHERE store = ?1");
    if (!st) return false;
    sqlite3_bind_text(st.s, 1, name_.data(), static_cast<int>(name_.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.s) == SQLITE_DONE;
}

} // namespace platform::storage
