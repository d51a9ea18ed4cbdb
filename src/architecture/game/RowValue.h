#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {

// How the model reads the values of a reply row.
class RowValue {
public:
    // A whole number as the rows carry it: leading blanks are skipped, then an optional sign and
    // the decimal digits up to the first other character are taken. A text that does not begin
    // so (missing, empty, not a number) reads 0. Values beyond the 32-bit range read as its
    // nearest end.
    static int32_t toInt(const std::optional<std::string>& text);
    // The text, with the empty text read as missing.
    static std::optional<std::string> nonEmpty(const std::optional<std::string>& text);
    // `text` split at every `separator` (an empty text gives one empty piece).
    static std::vector<std::string> split(const std::string& text, char separator);
    // Clamps a wider whole number into the 32-bit range.
    static int32_t clamp(int64_t value);
};

} // namespace architecture::game
