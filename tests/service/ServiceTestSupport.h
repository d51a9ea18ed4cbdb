#pragma once
#include "architecture/Database.h"
#include "architecture/DatabaseHooks.h"
#include "dravik/network/HTTP.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XMLNode.h"
#include "standin/Server.h"
#include "standin/Service.h"
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servicetest {

using architecture::Database;
using platform::core::Value;
using XMLPtr = std::shared_ptr<platform::xml::XMLNode>;

// One request as the service client handed it to the transport.
struct Sent {
    std::string url;
    Database::Data data;
    Database::XMLHandler callback;
    std::function<void()> onFailure;
    bool passErrors = false;

    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (const auto& [name, v] : data) k.push_back(name);
        return k;
    }
    // The value of `key` as it goes out on the wire ("null" for the absent value).
    std::optional<std::string> param(const std::string& key) const {
        for (const auto& [name, v] : data) {
            if (name == key) return v.toParam();
        }
        return std::nullopt;
    }
};

// Puts a recording transport in place of the network for as long as it lives.
class Capture {
public:
    Capture() : sent_(std::make_shared<std::vector<Sent>>()) {
        auto sent = sent_;
        Database::setTransport([sent](const std::string& url, const Database::Data& data,
                                      Database::XMLHandler cb, std::function<void()> onFailure, bool passErrors) {
            sent->push_back({url, data, std::move(cb), std::move(onFailure), passErrors});
        });
    }
    ~Capture() { Database::setTransport(nullptr); }
    const std::vector<Sent>& sent() const { return *sent_; }
    const Sent& last() const { return sent_->back(); }
    void clear() { sent_->clear(); }

private:
    std::shared_ptr<std::vector<Sent>> sent_;
};

inline XMLPtr xml(const std::string& text) { return platform::xml::XMLNode::parse(text); }

// Runs frames (the network runs on real time) until `done` holds; gives up after about 10 s.
inline bool pumpUntil(const std::function<bool()>& done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        platform::net::HttpClient::get().wait(10);
        platform::core::Runtime::get().frame();
    }
    return done();
}

inline bool pumpUntilIdle() {
    return pumpUntil([] { return dravik::network::HTTP::pendingCount() == 0; });
}

// The stand-in service on a free loopback port, with its shipped fixture; the service client
// points at it for as long as this lives.
class Standin {
public:
    Standin() : service(std::make_shared<standin::Service>()), server(service) {
        std::string error;
        loaded = service->loadFixtureFile(standin::Service::defaultFixturePath(), &error);
        started = loaded && server.start(0);
        if (started) Database::setServiceAddress(server.baseURL());
    }
    ~Standin() { server.stop(); }

    std::shared_ptr<standin::Service> service;
    standin::Server server;
    bool loaded = false;
    bool started = false;
};

} // namespace servicetest
