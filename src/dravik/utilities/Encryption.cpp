/*
 * Turns UTF-8 text into single-byte characters and returns the SHA-256 of those bytes in
 * hexadecimal, computed by libsodium.
 */
#include "dravik/utilities/Encryption.h"
#include <sodium.h>
#include <stdexcept>
#include <vector>

namespace dravik::utilities {

namespace {
// UTF-8 text to ISO-8859-1 bytes.
std::vector<unsigned char> latin1(const std::string& s) {
    std::vector<unsigned char> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For 0xC3 0xA9, extra is 1 and the mask
        // 0x1F, giving 3; then (3 << 6) | 0x29 = 0xE9, one byte out.
        unsigned cp = b & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back('?');
            // Only the lead byte is passed over, so the byte that broke the sequence is read again
            // as a possible start of its own.
            ++i;
            continue;
        }
        out.push_back(cp <= 0xFF && cp >= 0x80 ? static_cast<unsigned char>(cp) : '?');
        i += 1 + extra;
    }
    return out;
}
} // namespace

std::string Encryption::sha256(const std::string& string) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    auto bytes = latin1(string);
    unsigned char digest[crypto_hash_sha256_BYTES];
    static const unsigned char none = 0;
    // An empty vector may have a null data pointer, so empty text passes the address of a real
    // byte with length 0.
    crypto_hash_sha256(digest, bytes.empty() ? &none : bytes.data(), bytes.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

} // namespace dravik::utilities
