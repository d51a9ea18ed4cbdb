#pragma once
#include "architecture/Database.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "dravik/network/HTTP.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XMLNode.h"
#include "standin/Server.h"
#include "standin/Service.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace modeltest {

using architecture::Database;
using platform::core::Value;
using XMLPtr = std::shared_ptr<platform::xml::XMLNode>;

inline XMLPtr xml(const std::string& text) {
    auto node = platform::xml::XMLNode::parse(text);
    EXPECT_TRUE(node) << text;
    return node;
}

// One request the service client handed to the transport, with its reply function.
struct Sent {
    std::string url;
    Database::Data data;
    Database::XMLHandler callback;
    bool answered = false;

    // The operation name: the URL's last path piece ("GetRoomInfo").
    std::string op() const {
        std::string u = url;
        while (!u.empty() && (u.back() == '?' || u.back() == '/')) u.pop_back();
        return u.substr(u.find_last_of('/') + 1);
    }
    std::optional<std::string> param(const std::string& key) const {
        for (const auto& [name, v] : data) {
            if (name == key) return v.toParam();
        }
        return std::nullopt;
    }
};

// A scripted service: every request is recorded and answered only when the test says so.
class Scripted {
public:
    Scripted() : sent_(std::make_shared<std::vector<Sent>>()) {
        auto sent = sent_;
        Database::setTransport([sent](const std::string& url, const Database::Data& data, Database::XMLHandler cb,
                                      std::function<void()>, bool) { sent->push_back({url, data, std::move(cb)}); });
    }
    ~Scripted() { Database::setTransport(nullptr); }

    const std::vector<Sent>& sent() const { return *sent_; }
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& s : *sent_) out.push_back(s.op());
        return out;
    }
    size_t count(const std::string& op) const {
        size_t n = 0;
        for (const auto& s : *sent_) n += s.op() == op;
        return n;
    }
    // The oldest request of `op` not answered yet, or null.
    const Sent* pending(const std::string& op) const {
        for (const auto& s : *sent_) {
            if (s.op() == op && !s.answered) return &s;
        }
        return nullptr;
    }
    // Answers the oldest unanswered request of `op` with `text`; false when there is none.
    bool answer(const std::string& op, const std::string& text) {
        for (size_t i = 0; i < sent_->size(); ++i) {
            if ((*sent_)[i].op() == op && !(*sent_)[i].answered) {
                (*sent_)[i].answered = true;
                // The reply may send further requests; the callback is let go once it has run.
                auto cb = std::move((*sent_)[i].callback);
                (*sent_)[i].callback = nullptr;
                if (cb) cb(xml(text));
                return true;
            }
        }
        return false;
    }
    void clear() { sent_->clear(); }

private:
    std::shared_ptr<std::vector<Sent>> sent_;
};

// A user row with the given attributes.
inline std::string row(const std::vector<std::pair<std::string, std::string>>& attrs, const std::string& name = "row") {
    std::string out = "<" + name;
    for (const auto& [k, v] : attrs) out += " " + k + "=\"" + v + "\"";
    return out + "/>";
}
inline std::string reply(const std::vector<std::string>& rows) {
    std::string out = "<root>";
    for (const auto& r : rows) out += r;
    return out + "</root>";
}

// Runs frames (the network is on real time) until `done` holds; gives up after about 10 s.
inline bool pumpUntil(const std::function<bool()>& done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        platform::net::HttpClient::get().wait(5);
        platform::core::Runtime::get().frame();
    }
    return done();
}

// The stand-in service on a free loopback port, with its shipped fixture.
class Standin {
public:
    Standin() : service(std::make_shared<standin::Service>()), server(service) {
        std::string error;
        loaded = service->loadFixtureFile(standin::Service::defaultFixturePath(), &error);
        started = loaded && server.start(0);
        if (started) Database::setServiceAddress(server.baseURL());
    }
    ~Standin() { server.stop(); }

    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.operation);
        return out;
    }

    std::shared_ptr<standin::Service> service;
    standin::Server server;
    bool loaded = false;
    bool started = false;
};

} // namespace modeltest
