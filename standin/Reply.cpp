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

std::string Reply::escape(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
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
            if (c >= 0x20 || c >= 0x80) out += static_cast<char>(c);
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
