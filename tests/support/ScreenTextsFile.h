#pragma once
// Reading the file an input script's `texts` step writes: one text a line, "X Y W H", a tab and
// the text (line breaks, tabs and backslashes in it written as \n, \t and \\), the box in design
// units.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct ReadText {
    double x = 0, y = 0, w = 0, h = 0;
    std::string text;
    double centerX() const { return x + w / 2; }
    double centerY() const { return y + h / 2; }
};

inline std::string unescapedText(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

// The texts of the file in their order (drawn on top last); none when it cannot be read.
inline std::vector<ReadText> readTexts(const std::string& path) {
    std::vector<ReadText> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        ReadText t;
        std::istringstream box(line.substr(0, tab));
        box >> t.x >> t.y >> t.w >> t.h;
        t.text = unescapedText(line.substr(tab + 1));
        out.push_back(t);
    }
    return out;
}

// The first text that is exactly `text`, or null.
inline const ReadText* findText(const std::vector<ReadText>& texts, const std::string& text) {
    for (const auto& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

// The first text that contains `part`, or null.
inline const ReadText* findTextWith(const std::vector<ReadText>& texts, const std::string& part) {
    for (const auto& t : texts)
        if (t.text.find(part) != std::string::npos) return &t;
    return nullptr;
}

// The texts one a line, for failure messages.
inline std::string listed(const std::vector<ReadText>& texts) {
    std::string out;
    for (const auto& t : texts) out += "  " + t.text + "\n";
    return out;
}

} // namespace testsupport
