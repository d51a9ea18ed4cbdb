/*
 * Looks up request parameters, with textOr, number and flag built on text so that they treat
 * absence alike.
 */
#include "standin/ParamReading.h"
#include <cstdint>
#include <cstdlib>

namespace standin {

std::optional<std::string> text(const Params& p, const char* key) {
    auto it = p.find(key);
    if (it == p.end() || it->second == "null") return std::nullopt;
    return it->second;
}

std::string textOr(const Params& p, const char* key, const std::string& fallback) {
    auto t = text(p, key);
    return t ? *t : fallback;
}

std::optional<int> number(const Params& p, const char* key) {
    auto t = text(p, key);
    if (!t || t->empty()) return std::nullopt;
    char* end = nullptr;
    long v = std::strtol(t->c_str(), &end, 10);
    // The whole text must be a number: "12a" and "abc" are refused, while "-5" passes.
    if (end == t->c_str() || *end != '\0') return std::nullopt;
    // long may be wider than int, so the range is tested before the cast.
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

bool flag(const Params& p, const char* key) {
    auto t = text(p, key);
    return t && (*t == "true" || *t == "True" || *t == "1");
}

} // namespace standin
