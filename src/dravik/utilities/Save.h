#pragma once
#include "platform/core/Value.h"
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

namespace dravik::utilities {

// The application's one persistent key-value store. Values keep their type (text, whole number,
// real number, flag); a key never written reads as the absent value, which differs from false, 0
// and the empty text. A key cannot be erased: callers clear one by writing the empty text.
// Values under keys beginning with "password" (the device credential) are kept protected on disk.
class Save {
public:
    using Value = platform::core::Value;
    using Map = std::map<std::string, Value>;

    // What `data` gives: the value read or written, and, for a read without a key (the empty
    // key), the whole map as well. It is a Value, so single reads use it as one.
    class Reading : public Value {
    public:
        Reading(Value v) : Value(std::move(v)) {}
        Reading(Map all) : all_(std::move(all)) {}
        // The whole map for a read with the empty key; empty otherwise.
        const Map& map() const { return all_; }

    private:
        Map all_;
    };

    // Opens the store called `name` (what earlier runs wrote is there again) and sets
    // `automaticFlush`: with it, every write reaches the disk before the writing call returns.
    // When the store cannot be opened, the game goes on with the values in memory only.
    static void init(const std::string& name, bool autoFlush = false);

    // With a `value` that is not absent: stores it under `key`, writes the debug line
    // "Saved: key (value)" (the value left out for keys beginning with "password"), flushes with
    // `automaticFlush`, and returns `value`. Otherwise, with a non-empty key, returns what `key`
    // holds, or the absent value; with the empty key, the whole map (as `data()`), in `map()`.
    static Reading data(const std::string& key, const Value& value = Value());
    // The whole map.
    static Map data();

    // Writes every change to disk now (inside a `Batch`: when the outermost batch ends).
    static void flush();

    // The writes of one event as one commit: while a Batch lives, `automaticFlush` and `flush`
    // wait, and when the outermost one ends, everything written meanwhile reaches the disk in one
    // transaction before its scope is left. Reads see every write at once, as always.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Stores a serialised copy of `object` under `key`.
    static void object(const std::string& key, const nlohmann::json& object);
    // A new copy read back from what `key` holds; nullopt when it holds nothing (or no object).
    static std::optional<nlohmann::json> object(const std::string& key);

    // The value stored under `key`, as `data(key)` reads it.
    static Value getData(const std::string& key);

    // Removes every key, from memory and from disk.
    static void clear();

    // Whether `init` has opened a store on disk (false before `init`, or when it could not).
    static bool isOpen();
    // Whether the store on disk holds a protected value under `key` that could not be read back
    // (its key file was missing or replaced), and nothing has been written under `key` since.
    static bool unreadable(const std::string& key);
    static bool automaticFlush();
    // Forgets the store and every value in memory (tests).
    static void reset();
};

} // namespace dravik::utilities
