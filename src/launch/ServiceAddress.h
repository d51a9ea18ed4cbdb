#pragma once
#include <optional>
#include <string>

namespace launch {

// Why a service address cannot be used, in the words a person needs to mend it; nothing when it
// can. A --service value names its scheme ("https://host[:port]", or "http://127.0.0.1:port" for
// the local stand-in); the local store's "ServiceAddress" may also hold a bare host, which is
// taken as https. No user part, path, query or fragment; a port is 1 to 65535.
std::optional<std::string> serviceAddressProblem(const std::string& address, bool schemeRequired);

} // namespace launch
