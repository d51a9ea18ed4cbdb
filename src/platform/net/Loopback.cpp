/*
 * Decides by text alone, with no name lookup, whether a host is this machine. The URL form cuts
 * out the host and passes it to the host form, which lowercases it, strips brackets and tries the
 * fixed names before the dotted form.
 */
#include "platform/net/Loopback.h"
#include <cctype>

namespace platform::net {

namespace {

// Four decimal parts of 0..255, the first 127.
bool isLoopbackIPv4(const std::string& host) {
    int parts = 0;
    size_t pos = 0;
    while (pos <= host.size()) {
        size_t dot = host.find('.', pos);
        std::string part = host.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        // At most three digits keeps v at 999 or less. A trailing dot, as in "127.0.0.1.", leaves
        // an empty last part and is refused here.
        if (part.empty() || part.size() > 3) return false;
        int v = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v > 255 || (parts == 0 && v != 127)) return false;
        ++parts;
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    return parts == 4;
}

} // namespace

bool isLoopbackHost(std::string host) {
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host == "localhost" || host == "::1" || isLoopbackIPv4(host);
}

bool isLoopbackUrl(const std::string& url) {
    auto sep = url.find("://");
    std::string rest = sep == std::string::npos ? url : url.substr(sep + 3);
    // The path and query go first, so an '@' or ':' inside them can't be taken for part of the
    // host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') return isLoopbackHost(rest.substr(0, rest.find(']') + 1));
    return isLoopbackHost(rest.substr(0, rest.find(':')));
}

} // namespace platform::net
