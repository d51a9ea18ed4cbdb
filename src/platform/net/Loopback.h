#pragma once
#include <string>

namespace platform::net {

// Whether a host name or address stays on this machine: "localhost", any IPv4 address of
// 127.0.0.0/8 in dotted form, and the IPv6 loopback "::1" (bare or in brackets).
bool isLoopbackHost(std::string host);

// The same test on the host part of "scheme://host[:port][/path][?query]".
bool isLoopbackUrl(const std::string& url);

} // namespace platform::net
