#pragma once
#include "platform/core/Value.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XMLNode.h"
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dravik::network {

// The one network transport: a GET with a query string whose reply, parsed as XML, goes to a
// callback. Requests are never cancelled or retried; each one's callback or failure function runs
// once, whenever its transfer ends, in the Network phase of a frame.
class HTTP {
public:
    using Data = std::vector<std::pair<std::string, platform::core::Value>>;
    using Callback = std::function<void(std::shared_ptr<platform::xml::XMLNode>)>;

    // One pending request.
    struct Request {
        platform::net::HttpClient::Handle loader = 0;
        Callback callback;
        std::function<void()> onFailure;
        bool passErrors = false;
    };

    // Sends a GET of `url` with `data` as its query. `callback` gets the reply element; a failed
    // transfer runs `onFailure` (and, with `passErrors`, also hands `callback` an "ioError" element
    // whose `text` attribute is the failure's text). A body that is not well-formed XML calls
    // nothing.
    static void request(const std::string& url, const Data& data, Callback callback,
                        std::function<void()> onFailure = nullptr, bool passErrors = false);

    // Requests sent whose reply or failure has not been handled yet.
    static std::size_t pendingCount();

    // The query text for `data` (pairs in the given order). With `forLog`, the values of the
    // credential keys are left out, their keys kept.
    static std::string query(const Data& data, bool forLog = false);
    // The full request URL: `url` and the query, joined by "?" unless `url` already ends in one.
    static std::string fullURL(const std::string& url, const std::string& query);
    // The reply element for a body: "&lt;"/"&gt;" turned back into markup, then parsed; an empty
    // body gives an empty element; null when the body is not well-formed.
    static std::shared_ptr<platform::xml::XMLNode> parseReply(const std::string& body);

    // Query keys whose values never appear in a debug line.
    static const std::vector<std::string>& secretKeys();
    // Reply attributes whose values never appear in a debug line.
    static const std::vector<std::string>& secretAttributes();

private:
    static void finished(platform::net::HttpClient::Handle loader, const platform::net::HttpResponse& r);
};

} // namespace dravik::network
