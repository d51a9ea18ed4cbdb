#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/storage/Store.h"
#include <memory>
#include <set>

namespace dravik::utilities {

using platform::core::Log;
using platform::storage::Store;

namespace {
struct SaveState {
    std::unique_ptr<Store> store;
    Save::Map map;
    std::set<std::string> dirty; // keys changed in memory and not yet on disk
    std::set<std::string> unreadable; // protected keys on disk whose values did not open
    bool automaticFlush = false;
    bool cleared = false;        // a clear that has not reached the disk yet
    int batches = 0;             // Batch objects alive
    bool flushWanted = false;    // a flush asked for while a batch was alive
};
SaveState& state() {
    static SaveState s;
    return s;
}
} // namespace

void Save::reset() { state() = SaveState{}; }

void Save::init(const std::string& name, bool autoFlush) {
    auto& s = state();
    s = SaveState{};
    s.automaticFlush = autoFlush;
    s.store = Store::open(name);
    if (!s.store) return;
    std::vector<std::string> unreadable;
    for (auto& [k, v] : s.store->readAll(&unreadable)) s.map[k] = std::move(v);
    s.unreadable.insert(unreadable.begin(), unreadable.end());
    if (!unreadable.empty())
        Log::warn("The local store's protected values (the saved sign-in) could not be read: its key file was "
                  "missing or replaced.");
}

Save::Reading Save::data(const std::string& key, const Value& value) {
    auto& s = state();
    if (!value.isAbsent()) {
        auto& held = s.map[key];
        // The same value of the same type that the disk already holds needs no commit.
        const bool same = held.storage() == value.storage() && !s.dirty.count(key) && !s.cleared &&
                          !s.unreadable.count(key);
        held = value;
        s.unreadable.erase(key);
        if (!same) s.dirty.insert(key);
        if (Store::isSealedKey(key))
            Log::debugLine("Saved: " + key);
        else
            Log::debugLine("Saved: " + key + " (" + value.asText() + ")");
        if (s.automaticFlush && !same) flush();
        return value;
    }
    if (key.empty()) return Reading(s.map);
    auto it = s.map.find(key);
    return Reading(it == s.map.end() ? Value() : it->second);
}

Save::Map Save::data() { return state().map; }

void Save::flush() {
    auto& s = state();
    if (!s.store) return;
    if (s.batches > 0) {
        s.flushWanted = true;
        return;
    }
    if (s.cleared) {
        if (!s.store->clear()) {
            Log::warn("The local store could not be written to disk.");
            return;
        }
        s.cleared = false;
    }
    if (s.dirty.empty()) return;
    Store::Entries changes;
    for (const auto& k : s.dirty) {
        auto it = s.map.find(k);
        changes.emplace_back(k, it == s.map.end() ? Value() : it->second);
    }
    if (s.store->writeAll(changes)) {
        s.dirty.clear();
        return;
    }
    // One change that cannot be written (say, a protected value without a key) must not hold
    // back the others: write them one by one, keeping only what failed for the next flush.
    for (const auto& [k, v] : changes)
        if (s.store->write(k, v)) s.dirty.erase(k);
    Log::warn("The local store could not be written to disk.");
}

void Save::object(const std::string& key, const nlohmann::json& object) { data(key, Value(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))); }

std::optional<nlohmann::json> Save::object(const std::string& key) {
    const Value v = getData(key);
    if (!v.isText()) return std::nullopt;
    auto parsed = nlohmann::json::parse(v.asText(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

Save::Value Save::getData(const std::string& key) { return data(key); }

void Save::clear() {
    auto& s = state();
    s.map.clear();
    s.dirty.clear();
    s.cleared = true;
    flush();
}

Save::Batch::Batch() { ++state().batches; }

Save::Batch::~Batch() {
    auto& s = state();
    if (s.batches > 0 && --s.batches > 0) return;
    if (!s.flushWanted) return;
    s.flushWanted = false;
    flush();
}

bool Save::isOpen() { return state().store != nullptr; }
bool Save::unreadable(const std::string& key) { return state().unreadable.count(key) != 0; }
bool Save::automaticFlush() { return state().automaticFlush; }

} // namespace dravik::utilities
