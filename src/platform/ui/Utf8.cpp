/*
 * Turns UTF-8 bytes into code points and back. decode alone judges whether bytes are well formed,
 * and offsets and characters step through the text by the length it reports, so both see the same
 * character starts. A malformed byte has length 1, which keeps those loops moving forward to the
 * end.
 */
#include "platform/ui/Utf8.h"

namespace platform::ui {

// The lead byte gives the sequence length and its own payload bits, and each following byte adds
// six more. C3 A9 starts with 3, then (3 << 6) | 0x29 gives 0xE9.
uint32_t Utf8::decode(const std::string& s, size_t at, size_t* bytes) {
    auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    auto fail = [&] {
        if (bytes) *bytes = 1;
        return uint32_t(0xFFFD);
    };
    if (at >= s.size()) return fail();
    uint8_t c = b(at);
    size_t n;
    uint32_t cp, min;
    if (c < 0x80) {
        if (bytes) *bytes = 1;
        return c;
    } else if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; min = 0x10000; }
    else return fail();
    // Must come before the loop below, which would otherwise read past the end on a cut-off
    // sequence.
    if (at + n > s.size()) return fail();
    for (size_t i = 1; i < n; ++i) {
        uint8_t k = b(at + i);
        if ((k & 0xC0) != 0x80) return fail();
        cp = (cp << 6) | (k & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return fail();
    if (bytes) *bytes = n;
    return cp;
}

std::vector<size_t> Utf8::offsets(const std::string& s) {
    std::vector<size_t> out;
    size_t i = 0;
    while (i < s.size()) {
        out.push_back(i);
        size_t n = 1;
        decode(s, i, &n);
        i += n;
    }
    return out;
}

// Picks the shortest form for the value: 0x20AC needs three bytes, E2 82 AC.
std::string Utf8::encode(uint32_t cp) {
    std::string r;
    if (cp < 0x80) r += char(cp);
    else if (cp < 0x800) {
        r += char(0xC0 | (cp >> 6));
        r += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        r += char(0xE0 | (cp >> 12));
        r += char(0x80 | ((cp >> 6) & 0x3F));
        r += char(0x80 | (cp & 0x3F));
    } else {
        r += char(0xF0 | (cp >> 18));
        r += char(0x80 | ((cp >> 12) & 0x3F));
        r += char(0x80 | ((cp >> 6) & 0x3F));
        r += char(0x80 | (cp & 0x3F));
    }
    return r;
}

std::vector<std::string> Utf8::characters(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t n = 1;
        uint32_t cp = decode(s, i, &n);
        // A real U+FFFD in the text decodes with length 3, so the length test keeps it.
        bool malformed = cp == 0xFFFD && n == 1 && static_cast<uint8_t>(s[i]) >= 0x80;
        if (!malformed) out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string Utf8::prefix(const std::string& s, size_t n) {
    auto off = offsets(s);
    // off[n] is where character n starts, hence the byte length of the first n. The size test
    // keeps the index in range.
    return n >= off.size() ? s : s.substr(0, off[n]);
}

} // namespace platform::ui
