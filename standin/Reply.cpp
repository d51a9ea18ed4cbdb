#include "standin/Reply.h"

namespace standin {

Reply Reply::error(const std::string& text) {
    Reply r;
    r.row({{"Error", text}});
    return r;
}

Reply& Reply::element(std::string name, Attrs attrs) {
    elements_.push_back({std::move(name), std::move(attrs)});
    return *this;
}

Reply& Reply::rootAttribute(std::string name, std::string value) {
    root_.emplace_back(std::move(name), std::move(value));
    return *this;
}

bool Reply::isError() const {
    for (const auto& e : elements_) {
        for (const auto& [k, v] : e.attrs) {
            if (k == "Error" && !v.empty()) return true;
        }
    }
    return false;
}

namespace {

// The length of the well-formed UTF-8 sequence at `s[i]` that stands for a character XML allows
// (no surrogates, no U+FFFE or U+FFFF, nothing past U+10FFFF), or 0.
size_t validSequence(const std::string& s, size_t i) {
    auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    auto cont = [&](size_t k) { return (at(k) & 0xC0) == 0x80; };
    const unsigned c = at(0);
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        if (at(1) < lo || at(1) > hi || !cont(2)) return 0;
        if (c == 0xEF && at(1) == 0xBF && (at(2) == 0xBE || at(2) == 0xBF)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(1) >= lo && at(1) <= hi && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

} // namespace

std::string Reply::escape(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 0x80) {
            // Stored text may hold bytes that are not UTF-8 (a name sent as %FF%FE); each such
            // byte goes out as U+FFFD, so the reply stays well-formed XML.
            if (size_t n = validSequence(value, i)) {
                out.append(value, i, n);
                i += n - 1;
            } else {
                out += "\xEF\xBF\xBD";
            }
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&#60;"; break;
        case '>': out += "&#62;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default:
            // Other control characters are not allowed in XML 1.0; leave them out.
            if (c >= 0x20) out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {
void writeAttrs(std::string& out, const Reply::Attrs& attrs) {
    for (const auto& [k, v] : attrs) {
        out += ' ';
        out += k;
        out += "=\"";
        out += Reply::escape(v);
        out += '"';
    }
}
} // namespace

std::string Reply::toXML() const {
    std::string out = "<Result";
    writeAttrs(out, root_);
    if (elements_.empty()) return out + "/>";
    out += '>';
    for (const auto& e : elements_) {
        out += '<';
        out += e.name;
        writeAttrs(out, e.attrs);
        out += "/>";
    }
    out += "</Result>";
    return out;
}

} // namespace standin
