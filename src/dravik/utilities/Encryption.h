#pragma once
#include <string>

namespace dravik::utilities {

class Encryption {
public:
    // The SHA-256 digest of the text, as 64 lower-case hexadecimal digits. The text (UTF-8) is
    // hashed as ISO-8859-1 bytes, one byte per character; a character outside ISO-8859-1, or a
    // byte that is not valid UTF-8, counts as "?".
    static std::string sha256(const std::string& string);
};

} // namespace dravik::utilities
