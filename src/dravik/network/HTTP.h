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
// callback. Requests are never cancelled or retried; each one ends in exactly one outcome, in the
// Network phase of a frame: its callback gets the reply, or its failure function runs. A failure
// is a transfer that did not complete (no connection, time-out, too large a body...), an HTTP
// status outside 200-299, or a body that does not parse (not well-formed, nesting past the
// bound, a repeated attribute, a NUL). A debug line "HTTP Error: ..." says which.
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

    // Sends a GET of `url` with `data` as its query. `callback` gets the reply element; a failure
    // runs `onFailure` (and, with `passErrors`, first hands `callback` an "ioError" element whose
    // `text` attribute is the failure's text).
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

    // The failure text of a finished transfer before its body is read: the transport's error or
    // the status outside 200-299; empty when the body is to be read.
    static std::string failureOf(const platform::net::HttpResponse& r);

    // Forgets every request in flight (tests).
    static void reset();

private:
    static void fail(const Request& entry, const std::string& why);
    static void finished(platform::net::HttpClient::Handle loader, const platform::net::HttpResponse& r);
};

} // namespace dravik::network
