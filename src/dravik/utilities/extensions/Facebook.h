#pragma once
#include "dravik/device/System.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/extensions/LikeButton.h"
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dravik::utilities::extensions {

// The social network, through the platform's social extension (`SocialExtension::current()`).
// Every outcome arrives later, on the one thread, possibly after the screen that asked has gone:
// callbacks must hold what they touch.
class Facebook {
public:
    using Success = std::function<void()>;
    using Fail = std::function<void(const std::string& message)>;
    using Cancel = std::function<void()>;
    using Response = std::function<void(const nlohmann::json& reply)>;

    // On a desktop only writes "You can only use the Facebook helper class on mobile devices";
    // on a phone starts the extension with the social network's application id.
    static void init(const std::string& id);

    // Asks the player to log in. `permissions`: a flag first (true for publishing permissions,
    // false for read permissions), then the permission names; an empty list asks for read
    // permissions without names. Exactly one of the outcomes follows. Before `init` on a phone
    // nothing happens but a debug line.
    static void login(const std::vector<platform::core::Value>& permissions, Success success = nullptr,
                      Fail fail = nullptr, Cancel cancel = nullptr);

    // Sends a graph query; `response` receives the reply parsed as JSON, an error reply too.
    // A reply that is not JSON calls nothing. Debug runs refuse a query before the first log-in.
    static void request(const std::string& query, Response response);

    // Shares a link post; then `onSuccess()`, `onCancel()` or `onError(message)`.
    static void share(const std::string& title, const std::string& url, const std::string& imageURL,
                      const std::string& description, Success onSuccess, Cancel onCancel = nullptr,
                      Fail onError = nullptr);

    // The access token of the logged-in player.
    static std::string token();

    // The extension's like button for the product's page (`likePageURL`); nullptr where the
    // extension has none.
    static std::shared_ptr<platform::extensions::LikeButton> showLikeButton();

    // False until the first successful log-in of the run.
    static bool loggedIn();

    struct Settings {
        // The product's page on the social network.
        std::string likePageURL;
        // Platform checks (tests replace them): whether this is a phone, and whether the
        // application runs in debug mode (debug output on).
        std::function<bool()> isMobile = &device::System::isMobile;
        std::function<bool()> isDebug = &platform::core::Log::debug;
    };
    static Settings& settings();

    // Forgets the settings and the session of the run (tests).
    static void reset();
};

} // namespace dravik::utilities::extensions
