#include "dravik/network/HTTP.h"
#include "platform/core/Log.h"
#include <algorithm>

namespace dravik::network {

using platform::core::Log;
using platform::net::HttpClient;
using platform::xml::XMLNode;

namespace {
std::vector<HTTP::Request>& requests() {
    static std::vector<HTTP::Request> r;
    return r;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // Replacing "&lt;" by "<" (or "&gt;" by ">") can never form a new occurrence, so one pass
    // leaves none.
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    s.swap(out);
}

std::vector<HTTP::Request>::iterator findEntry(HttpClient::Handle loader) {
    auto& r = requests();
    return std::find_if(r.begin(), r.end(), [&](const HTTP::Request& e) { return e.loader == loader; });
}

// A failure handed to a callback: <ioError text="..."/>.
std::shared_ptr<XMLNode> errorElement(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
        }
    }
    auto parsed = XMLNode::parse("<ioError text=\"" + escaped + "\"/>");
    return parsed ? parsed : XMLNode::empty("ioError");
}

} // namespace

void HTTP::reset() { requests().clear(); }

const std::vector<std::string>& HTTP::secretKeys() {
    static const std::vector<std::string> keys{"token", "password", "fbToken", "code"};
    return keys;
}

const std::vector<std::string>& HTTP::secretAttributes() {
    static const std::vector<std::string> names{"Password", "NewPassword", "Code"};
    return names;
}

std::string HTTP::query(const Data& data, bool forLog) {
    std::string q;
    for (const auto& [key, value] : data) {
        if (!q.empty()) q += '&';
        q += HttpClient::formEncode(key);
        q += '=';
        const auto& hidden = secretKeys();
        if (forLog && std::find(hidden.begin(), hidden.end(), key) != hidden.end()) continue;
        q += HttpClient::formEncode(value.toParam());
    }
    return q;
}

std::string HTTP::fullURL(const std::string& url, const std::string& query) {
    if (query.empty()) return url;
    if (!url.empty() && url.back() == '?') return url + query;
    return url + "?" + query;
}

std::shared_ptr<XMLNode> HTTP::parseReply(const std::string& body) {
    if (body.empty()) return XMLNode::empty();
    std::string text = body;
    replaceAll(text, "&lt;", "<");
    replaceAll(text, "&gt;", ">");
    return XMLNode::parse(text);
}

std::size_t HTTP::pendingCount() { return requests().size(); }

void HTTP::request(const std::string& url, const Data& data, Callback callback,
                   std::function<void()> onFailure, bool passErrors) {
    const std::string q = query(data);
    const std::string target = fullURL(url, q);
    const std::vector<HttpClient::Header> headers{{"Content-type", "application/xml; charset=utf-8"}};

    // The debug line shows the URL and query joined directly, credential values left out.
    Log::debugLine("\nHTTP Request : " + url + query(data, true));

    Request entry;
    entry.callback = std::move(callback);
    entry.onFailure = std::move(onFailure);
    entry.passErrors = passErrors;
    // The entry goes in before the transfer can end: completions only run in a later frame.
    auto& client = HttpClient::get();
    requests().push_back(std::move(entry));
    const size_t index = requests().size() - 1;
    const auto loader = client.fetch(target, headers, [](HttpClient::Handle h, const platform::net::HttpResponse& r) {
        HTTP::finished(h, r);
    });
    requests()[index].loader = loader;
}

void HTTP::finished(HttpClient::Handle loader, const platform::net::HttpResponse& r) {
    auto it = findEntry(loader);
    if (it == requests().end()) return;
    // Copy what runs: a callback may send new requests, which changes the list. The entry leaves
    // the list before anything runs, so whatever a function does, the request is no longer
    // pending and cannot end twice.
    Request entry = *it;
    requests().erase(it);

    if (const std::string failure = failureOf(r); !failure.empty()) return fail(entry, failure);
    auto reply = parseReply(r.body);
    if (!reply)
        return fail(entry, "the reply does not parse as XML (malformed, a NUL, a repeated attribute or nesting past " +
                               std::to_string(XMLNode::kMaxDepth) + " levels; " + std::to_string(r.body.size()) +
                               " bytes)");
    // The print-out of the reply is a second copy of it: built only when a debug line is wanted.
    if (Log::wanted()) Log::debugLine("\nHTTP Response: \n" + reply->toXMLString(secretAttributes()));
    if (entry.callback) entry.callback(reply);
}

std::string HTTP::failureOf(const platform::net::HttpResponse& r) {
    if (r.failed) return r.error.empty() ? std::string("the transfer failed") : r.error;
    if (r.status < 200 || r.status > 299) return "HTTP status " + std::to_string(r.status);
    return "";
}

void HTTP::fail(const Request& entry, const std::string& why) {
    Log::debugLine("\nHTTP Error: " + why);
    if (entry.passErrors && entry.callback) entry.callback(errorElement(why));
    if (entry.onFailure) entry.onFailure();
}

} // namespace dravik::network
