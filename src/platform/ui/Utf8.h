#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

// UTF-8 text as a sequence of characters (code points), as the text inputs count and edit it.
class Utf8 {
public:
    // The byte offset where each character starts. Malformed bytes count as one character each.
    static std::vector<size_t> offsets(const std::string& s);
    static size_t length(const std::string& s) { return offsets(s).size(); }
    // The code point at byte offset `at` and its byte length (U+FFFD, length 1, for a malformed
    // byte).
    static uint32_t decode(const std::string& s, size_t at, size_t* bytes = nullptr);
    static std::string encode(uint32_t cp);
    // The characters of `s` that are well formed (malformed bytes are dropped).
    static std::vector<std::string> characters(const std::string& s);
    // The first `n` characters of `s`.
    static std::string prefix(const std::string& s, size_t n);
};

} // namespace platform::ui
