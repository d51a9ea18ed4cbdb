#pragma once
// A scripted transport in place of the network: it records every request and answers when told.
#include "architecture/Database.h"
#include "platform/xml/XMLNode.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One request as the service client handed it to the transport.
struct Sent {
    std::string url;
    architecture::Database::Data data;
    architecture::Database::XMLHandler callback;
    std::function<void()> onFailure;
    bool passErrors = false;
    bool answered = false;

    // The operation name: the URL's last path piece ("GetRoomInfo").
    std::string op() const {
        std::string u = url;
        while (!u.empty() && (u.back() == '?' || u.back() == '/')) u.pop_back();
        return u.substr(u.find_last_of('/') + 1);
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (const auto& [name, v] : data) k.push_back(name);
        return k;
    }
    // The value of `key` as it goes out on the wire ("null" for the absent value).
    std::optional<std::string> param(const std::string& key) const {
        for (const auto& [name, v] : data)
            if (name == key) return v.toParam();
        return std::nullopt;
    }
};

// Puts a recording transport in place of the network for as long as it lives; requests are
// answered only when the test says so.
class ScriptedService {
public:
    ScriptedService() : sent_(std::make_shared<std::vector<Sent>>()) {
        auto sent = sent_;
        architecture::Database::setTransport([sent](const std::string& url, const architecture::Database::Data& data,
                                                    architecture::Database::XMLHandler cb,
                                                    std::function<void()> onFailure, bool passErrors) {
            sent->push_back({url, data, std::move(cb), std::move(onFailure), passErrors});
        });
    }
    ~ScriptedService() { architecture::Database::setTransport(nullptr); }
    ScriptedService(const ScriptedService&) = delete;
    ScriptedService& operator=(const ScriptedService&) = delete;

    const std::vector<Sent>& sent() const { return *sent_; }
    const Sent& last() const { return sent_->back(); }
    void clear() { sent_->clear(); }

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
        for (const auto& s : *sent_)
            if (s.op() == op && !s.answered) return &s;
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
                if (cb) cb(platform::xml::XMLNode::parse(text));
                return true;
            }
        }
        return false;
    }

    // Fails the oldest unanswered request of `op` as the transport does for a connection error,
    // a time-out or an HTTP status outside 200-299: its failure function runs (a request sent
    // without one gets nothing); false when there is none.
    bool fail(const std::string& op) {
        for (auto& s : *sent_) {
            if (s.op() == op && !s.answered) {
                s.answered = true;
                auto onFailure = std::move(s.onFailure);
                s.onFailure = nullptr;
                s.callback = nullptr;
                if (onFailure) onFailure();
                return true;
            }
        }
        return false;
    }
    // Hands the body `text` to the oldest unanswered request of `op` as the transport does: a
    // body that parses is the reply, one that does not (an HTML error page, a cut-off reply) is
    // a failure.
    bool deliver(const std::string& op, const std::string& text) {
        if (platform::xml::XMLNode::parse(text)) return answer(op, text);
        return fail(op);
    }

private:
    std::shared_ptr<std::vector<Sent>> sent_;
};

} // namespace testsupport
