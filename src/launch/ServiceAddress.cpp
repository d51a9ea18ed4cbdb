/*
 * Checks a service address by taking it apart in order: the scheme, the parts that are refused,
 * one closing slash, then host and port. The first problem found is returned as text, and an empty
 * optional means none was found. The address itself is neither stored nor rewritten, so a caller
 * goes on with its own string.
 */
#include "launch/ServiceAddress.h"
#include "platform/net/Loopback.h"
#include <algorithm>
#include <cctype>

namespace launch {

namespace {

const char* kSchemeRule = "https, or http on a loopback address";

// The cast matters where char is signed: a byte above 127 would reach isalnum as a negative value,
// which is undefined.
bool hostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// The host and port of "host", "host:port" or "[::1]:port"; the problem when they are not.
std::optional<std::string> splitHostPort(const std::string& s, std::string& host, std::string& port, bool& hasPort) {
    // One past the end of the host: 5 for "[::1]:80", 4 for "host:80".
    size_t hostEnd = 0;
    if (!s.empty() && s[0] == '[') {
        hostEnd = s.find(']');
        if (hostEnd == std::string::npos) return "the bracketed address has no \"]\"";
        ++hostEnd;
        host = s.substr(0, hostEnd);
        if (host != "[::1]") return "of bracketed addresses only the loopback one, [::1], is taken";
    } else {
        // Without a colon, find gives npos and min turns that into the length, so the whole string
        // is the host.
        hostEnd = std::min(s.find(':'), s.size());
        host = s.substr(0, hostEnd);
        if (host.empty()) return std::string("the host is missing");
        if (!std::all_of(host.begin(), host.end(), hostChar) || host.front() == '.' || host.front() == '-') {
            return "\"" + host + "\" is not a host name";
        }
    }
    // Whatever follows the host must start with a colon, so "[::1]x" is refused. "host:" counts as
    // having a port, an empty one, which portProblem then refuses.
    hasPort = hostEnd < s.size();
    if (hasPort && s[hostEnd] != ':') return "\"" + s + "\" is not a host and port";
    port = hasPort ? s.substr(hostEnd + 1) : "";
    return std::nullopt;
}

std::optional<std::string> portProblem(const std::string& port) {
    // At most five digits are let through, so stoi below can neither throw nor overflow.
    const bool digits = !port.empty() && port.size() <= 5 &&
                        std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535) {
        return "the port must be a number from 1 to 65535" + (port.empty() ? std::string(", after the \":\"") : std::string());
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> serviceAddressProblem(const std::string& address, bool schemeRequired) {
    // A bare host keeps this https default, so the loopback rule at the end does not touch it.
    std::string rest = address, scheme = "https";
    const auto sep = address.find("://");
    if (sep == std::string::npos) {
        if (schemeRequired) return std::string("give its scheme: https://HOST[:PORT], or http://127.0.0.1:PORT for the local stand-in");
    } else {
        scheme = address.substr(0, sep);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
        if (scheme != "https" && scheme != "http") return std::string(kSchemeRule);
        rest = address.substr(sep + 3);
    }
    if (rest.find_first_of("?#") != std::string::npos) return std::string("a query or fragment is not taken");
    if (rest.find('@') != std::string::npos) return std::string("a user name or password is not taken");
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.find('/') != std::string::npos) {
        return std::string("a path is not taken: give the scheme, host and port only (the game adds the service's path)");
    }
    std::string host, port;
    bool hasPort = false;
    if (auto why = splitHostPort(rest, host, port, hasPort)) return why;
    if (hasPort) {
        if (auto why = portProblem(port)) return why;
    }
    if (scheme == "http" && !platform::net::isLoopbackHost(host)) return std::string(kSchemeRule);
    return std::nullopt;
}

} // namespace launch
