#include "dravik/utilities/Save.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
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
    bool automaticFlush = false;
    bool cleared = false;        // a clear that has not reached the disk yet
};
SaveState& state() {
    static SaveState s;
    return s;
}
const bool registered = platform::core::Reset::add(platform::core::Reset::Stage::Framework, [] { state() = SaveState{}; });
} // namespace

void Save::init(const std::string& name, bool autoFlush) {
    auto& s = state();
    s = SaveState{};
    s.automaticFlush = autoFlush;
    s.store = Store::open(name);
    if (!s.store) return;
    for (auto& [k, v] : s.store->readAll()) s.map[k] = std::move(v);
}

Save::Reading Save::data(const std::string& key, const Value& value) {
    auto& s = state();
    if (!value.isAbsent()) {
        s.map[key] = value;
        s.dirty.insert(key);
        if (Store::isSealedKey(key))
            Log::debugLine("Saved: " + key);
        else
            Log::debugLine("Saved: " + key + " (" + value.asText() + ")");
        if (s.automaticFlush) flush();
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

bool Save::isOpen() { return state().store != nullptr; }
bool Save::automaticFlush() { return state().automaticFlush; }

} // namespace dravik::utilities
