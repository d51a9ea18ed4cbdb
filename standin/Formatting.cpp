/*
 * Turns numbers, flags, lists, times and colours into text or back, and makes random tokens and
 * hash values. The functions keep no state between calls except the random device inside
 * randomToken. Times are formatted in timeText alone; nowText and laterText pass it a time point
 * from the system clock.
 */
#include "standin/Formatting.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>

namespace standin {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string num(int v) { return std::to_string(v); }
std::string bit(bool v) { return v ? "1" : "0"; }

// An empty string gives an empty list, and a comma at the end adds no piece, so "100,200," from
// joinPoints reads back as two numbers. "5,,7" gives 5, -1, 7, which keeps later values at their
// positions.
std::vector<int> splitCodes(const std::string& s) {
    std::vector<int> out;
    std::stringstream ss(s);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
        char* end = nullptr;
        long v = std::strtol(piece.c_str(), &end, 10);
        out.push_back(end == piece.c_str() ? -1 : static_cast<int>(v));
    }
    return out;
}

std::string joinCodes(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

std::string joinPoints(const std::vector<int>& v) {
    std::string out;
    for (int p : v) out += std::to_string(p) + ",";
    return out;
}

std::string timeText(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The calendar fields stop at whole seconds, so the milliseconds come from the time point
    // itself: 1500 ms since the epoch leaves 500.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

std::string nowText() { return timeText(std::chrono::system_clock::now()); }

std::string laterText(int minutes) {
    return timeText(std::chrono::system_clock::now() + std::chrono::minutes(minutes));
}

std::string randomToken(std::size_t length, const char* alphabet) {
    static std::random_device rd;
    std::string out;
    std::size_t n = std::char_traits<char>::length(alphabet);
    for (std::size_t i = 0; i < length; ++i) out += alphabet[rd() % n];
    return out;
}

uint32_t mix(uint32_t a, uint32_t b, uint32_t c) {
    // Unsigned arithmetic wraps at 32 bits, so overflow is defined and equal inputs give equal
    // results.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

uint32_t parseColor(const std::string& text, uint32_t fallback) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str(), &end, 16);
    // strtoul must stop at the end of the string, so "12G" gives the fallback; the empty test is
    // needed because an empty string also ends there.
    return (end && *end == '\0' && !s.empty()) ? static_cast<uint32_t>(v) : fallback;
}

std::string replaceBase(std::string s, const std::string& base) {
    const std::string marker = "{base}";
    for (size_t pos; (pos = s.find(marker)) != std::string::npos;) s.replace(pos, marker.size(), base);
    return s;
}

} // namespace standin
