/*
 * Turns the text values of reply rows into bounded numbers, optional texts and pieces, giving a
 * defined result for missing or malformed input.
 */
#include "architecture/game/RowValue.h"
#include <limits>

namespace architecture::game {

int32_t RowValue::toInt(const std::optional<std::string>& text) {
    if (!text) return 0;
    const std::string& s = *text;
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f' ||
                            s[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int64_t value = 0;
    bool any = false;
    constexpr int64_t cap = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        any = true;
        // Digits past the cap are still consumed but no longer added, so the 64-bit value cannot
        // overflow: "99999999999" stops growing at 9999999999 and is then clamped to 2147483647.
        if (value <= cap) value = value * 10 + (s[i] - '0');
    }
    if (!any) return 0;
    return clamp(negative ? -value : value);
}

std::optional<std::string> RowValue::nonEmpty(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::vector<std::string> RowValue::split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        // `start` may now equal the text's length, which `substr` accepts, so a trailing separator
        // yields a last empty piece: "a|b|" gives "a", "b" and "".
        start = at + 1;
    }
}

int32_t RowValue::clamp(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace architecture::game
