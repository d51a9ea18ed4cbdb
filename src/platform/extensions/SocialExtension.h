#pragma once
#include "platform/extensions/LikeButton.h"
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::extensions {

// How a log-in ended. `message` is the extension's error text for an error.
struct LoginOutcome {
    enum class Kind { Success, Cancel, Error };
    Kind kind = Kind::Success;
    std::string message;
};

// A graph reply: the text the social network answered, for a failed query as well.
struct GraphReply {
    bool error = false;
    std::string text;
};

// A link post handed to the share dialog.
struct LinkShare {
    std::string title;
    std::string url;
    std::string imageURL;
    std::string description;
};

// How a share ended. `message` is the extension's error text for an error.
struct ShareOutcome {
    enum class Kind { Success, Cancel, Error };
    Kind kind = Kind::Success;
    std::string message;
};

// The social network's SDK as the platform offers it. Outcomes arrive later, on the one thread,
// from the frame loop; never from inside the call that asked.
//
// `current()` is the extension in use: the desktop one (no social network on this machine) unless
// another one was installed, as tests do with a fake.
class SocialExtension : public std::enable_shared_from_this<SocialExtension> {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    virtual ~SocialExtension() = default;

    static std::shared_ptr<SocialExtension> current();
    // Installs an extension; nullptr puts the desktop one back.
    static void install(std::shared_ptr<SocialExtension> extension);

    // Starts the SDK with the social network's application id.
    virtual void start(const std::string& appId) = 0;
    // Shows the log-in; the outcome goes to every log-in listener registered when it ends.
    virtual void login(bool publish, const std::vector<std::string>& permissions) = 0;
    // Sends a graph query (a path with its query string); `done` receives this query's reply.
    virtual void graphRequest(const std::string& query, std::function<void(const GraphReply&)> done) = 0;
    // Opens the share dialog with a link post; `done` receives its outcome.
    virtual void share(const LinkShare& content, std::function<void(const ShareOutcome&)> done) = 0;
    // The access token of the logged-in player (empty when there is none).
    virtual std::string accessToken() const = 0;
    // A like button for the page, or nullptr where the extension cannot make one.
    virtual std::shared_ptr<LikeButton> createLikeButton(const std::string& pageURL) = 0;

    using LoginListener = std::function<void(const LoginOutcome&)>;
    int addLoginListener(LoginListener listener);
    void removeLoginListener(int handle);
    size_t loginListenerCount() const { return loginListeners_.size(); }

protected:
    // Hands a log-in outcome to the listeners registered now (a listener may remove itself or
    // others while it runs; a removed one is not called).
    void dispatchLogin(const LoginOutcome& outcome);

private:
    std::vector<std::pair<int, LoginListener>> loginListeners_;
    int nextHandle_ = 1;
};

} // namespace platform::extensions
