/*
 * Passes log-in, graph queries, link shares and the like button on to the platform's social
 * extension, and turns its outcome objects into separate callbacks. A run-wide Session records how
 * far things have come: init sets started, which login requires, and a successful log-in sets
 * loggedIn, which request checks in debug runs. Platform and debug checks go through the
 * replaceable functions in Settings.
 */
#include "dravik/utilities/extensions/Facebook.h"
#include "platform/core/Log.h"
#include "platform/extensions/SocialExtension.h"

namespace dravik::utilities::extensions {

using platform::core::Log;
using platform::extensions::GraphReply;
using platform::extensions::LinkShare;
using platform::extensions::LoginOutcome;
using platform::extensions::ShareOutcome;
using platform::extensions::SocialExtension;

namespace {
// The progress of the run's session with the social network.
struct Session {
    bool started = false;
    bool loggedIn = false;
};
Session& session() {
    static Session s;
    return s;
}
} // namespace

Facebook::Settings& Facebook::settings() {
    static Settings s;
    return s;
}

void Facebook::reset() {
    settings() = {};
    // This clears only the flags here. A log-in still waiting keeps its listener and sets loggedIn
    // again if it succeeds later.
    session() = {};
}

void Facebook::init(const std::string& id) {
    // An empty isMobile function counts as a desktop, so started stays false and login refuses as
    // well.
    if (!(settings().isMobile && settings().isMobile())) {
        Log::debugLine("You can only use the Facebook helper class on mobile devices");
        return;
    }
    SocialExtension::current()->start(id);
    session().started = true;
}

void Facebook::login(const std::vector<platform::core::Value>& permissions, Success success, Fail fail,
                     Cancel cancel) {
    // None of the callbacks is called on this path, so a caller can't count on an outcome to end
    // its waiting state.
    if (!session().started) {
        Log::debugLine("You must call Facebook.init before using any of the Facebook helper functions");
        return;
    }
    // The first entry is taken as the flag and never as a name: {true, "email"} gives publish =
    // true and the one name "email". A first entry of another type counts as false and is dropped.
    bool publish = !permissions.empty() && permissions.front().isFlag() && permissions.front().asFlag();
    std::vector<std::string> names;
    for (size_t i = 1; i < permissions.size(); ++i) names.push_back(permissions[i].asText());

    auto extension = SocialExtension::current();
    // The listener is handed to the extension, so it holds only a weak pointer; a shared one kept
    // there would keep the extension alive through its own listener.
    std::weak_ptr<SocialExtension> weak = extension;
    // The listener needs its own number to remove itself, but the number is known only once it has
    // been added. The shared int is captured first and filled in by the assignment.
    auto handle = std::make_shared<int>(0);
    // This log-in listens on its own; it stops listening at the first outcome.
    *handle = extension->addLoginListener([weak, handle, success = std::move(success),
                                           fail = std::move(fail),
                                           cancel = std::move(cancel)](const LoginOutcome& outcome) {
        if (auto e = weak.lock()) e->removeLoginListener(*handle);
        switch (outcome.kind) {
        case LoginOutcome::Kind::Success:
            session().loggedIn = true;
            if (success) success();
            break;
        case LoginOutcome::Kind::Error:
            if (fail) fail(outcome.message);
            break;
        case LoginOutcome::Kind::Cancel:
            if (cancel) cancel();
            break;
        }
    });
    // The request goes out after the listener is in place, so an outcome reported during this call
    // still reaches it.
    extension->login(publish, names);
}

void Facebook::request(const std::string& query, Response response) {
    // Outside debug runs the query is sent whatever the log-in state. A refused query never calls
    // response.
    if (!session().loggedIn && settings().isDebug && settings().isDebug()) {
        Log::debugLine("Facebook.login() has not been called, or has not yet finished");
        return;
    }
    SocialExtension::current()->graphRequest(query, [response = std::move(response)](const GraphReply& reply) {
        // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing
        // inside the extension's callback.
        auto parsed = nlohmann::json::parse(reply.text, nullptr, false);
        if (parsed.is_discarded()) return;
        if (response) response(parsed);
    });
}

void Facebook::share(const std::string& title, const std::string& url, const std::string& imageURL,
                     const std::string& description, Success onSuccess, Cancel onCancel, Fail onError) {
    LinkShare content{title, url, imageURL, description};
    // The callbacks are moved into the closure because the outcome may come after this call has
    // returned. Neither started nor loggedIn is checked here.
    SocialExtension::current()->share(
        content, [onSuccess = std::move(onSuccess), onCancel = std::move(onCancel),
                  onError = std::move(onError)](const ShareOutcome& outcome) {
            switch (outcome.kind) {
            case ShareOutcome::Kind::Success:
                if (onSuccess) onSuccess();
                break;
            case ShareOutcome::Kind::Cancel:
                if (onCancel) onCancel();
                break;
            case ShareOutcome::Kind::Error:
                if (onError) onError(outcome.message);
                break;
            }
        });
}

std::string Facebook::token() { return SocialExtension::current()->accessToken(); }

std::shared_ptr<platform::extensions::LikeButton> Facebook::showLikeButton() {
    // The page address is read at this moment, so likePageURL must be set before the button is
    // asked for.
    return SocialExtension::current()->createLikeButton(settings().likePageURL);
}

bool Facebook::loggedIn() { return session().loggedIn; }

} // namespace dravik::utilities::extensions
