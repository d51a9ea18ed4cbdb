/*
 * Plays the social network for tests: each request is added to a list, and nothing is answered
 * until the test asks for it. Queries and shares are kept with their callback and answered by
 * index, in whatever order the test likes. Log-ins carry no callback; their outcome goes through
 * dispatchLogin to the listeners of the moment.
 */
#pragma once
#include "platform/extensions/SocialExtension.h"
#include <functional>
#include <string>
#include <vector>

// A social extension under the test's control: it records what it was asked and answers when the
// test says so.
class FakeSocialExtension : public platform::extensions::SocialExtension {
public:
    struct Login {
        bool publish;
        std::vector<std::string> permissions;
    };
    struct Query {
        std::string query;
        std::function<void(const platform::extensions::GraphReply&)> done;
    };
    struct Share {
        platform::extensions::LinkShare content;
        std::function<void(const platform::extensions::ShareOutcome&)> done;
    };

    // These lists only grow: an answered entry stays, so indexes remain valid for the whole test.
    std::vector<std::string> startedWith;
    std::vector<Login> logins;
    std::vector<Query> queries;
    std::vector<Share> shares;
    std::string token = "fake-access-token";

    void start(const std::string& appId) override { startedWith.push_back(appId); }
    void login(bool publish, const std::vector<std::string>& permissions) override {
        logins.push_back({publish, permissions});
    }
    void graphRequest(const std::string& query,
                      std::function<void(const platform::extensions::GraphReply&)> done) override {
        queries.push_back({query, std::move(done)});
    }
    void share(const platform::extensions::LinkShare& content,
               std::function<void(const platform::extensions::ShareOutcome&)> done) override {
        shares.push_back({content, std::move(done)});
    }
    std::string accessToken() const override { return token; }
    std::shared_ptr<platform::extensions::LikeButton> createLikeButton(const std::string& pageURL) override {
        return std::make_shared<platform::extensions::LikeButton>(pageURL);
    }

    // Ends the log-in that is showing.
    void succeedLogin() { dispatchLogin({platform::extensions::LoginOutcome::Kind::Success, {}}); }
    void cancelLogin() { dispatchLogin({platform::extensions::LoginOutcome::Kind::Cancel, {}}); }
    void failLogin(const std::string& message) {
        dispatchLogin({platform::extensions::LoginOutcome::Kind::Error, message});
    }

    // Answers query `index` with this text (an error reply when `error`).
    void answer(size_t index, const std::string& text, bool error = false) {
        // The callback is copied out first because it may send another query, and growing the list
        // could then destroy the function while it runs. An index with no recorded query throws
        // std::out_of_range.
        auto done = queries.at(index).done;
        if (done) done({error, text});
    }

    void endShare(size_t index, platform::extensions::ShareOutcome::Kind kind, const std::string& message = {}) {
        // Copied for the same reason as in answer, here in case the callback shares again.
        auto done = shares.at(index).done;
        if (done) done({kind, message});
    }
};
