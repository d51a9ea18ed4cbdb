#pragma once
#include "platform/xml/XMLNode.h"
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace scenes {

// The social half of sign-in and sign-up: the log-in to the social network, the profile query,
// and FBLogin with the identity it gives. A reply is read for an `Error` row before anyone is
// signed in.
class SocialSignIn {
public:
    static const std::string PROFILE_QUERY;
    // What the screen shows when the social network's answer names no player.
    static const std::string NO_PROFILE_MESSAGE;
    // What the screen shows when FBLogin answers without an error and without a player.
    static const std::string NO_PLAYER_MESSAGE;

    struct Profile {
        std::string id, firstName, lastName, photo;
        // The service's user name of the social account.
        std::string username() const { return "user" + id; }
    };
    // The id, the names and the photo link of a profile answer; nothing when it carries no id.
    static std::optional<Profile> readProfile(const nlohmann::json& answer);

    struct Handlers {
        // The profile has arrived: the screen shows its spinner; FBLogin is on its way.
        std::function<void()> onSending;
        // FBLogin answered with a player's row: `username` is the name sent, `repliedName` the
        // one the row carries.
        std::function<void(platform::xml::XMLNodePtr reply, const std::string& username,
                           const std::string& repliedName)>
            onUser;
        // FBLogin answered with an error row or with no player, or the profile answer named no
        // player.
        std::function<void(const std::string& message)> onError;
        std::function<void(const std::string& message)> onFail;
        std::function<void()> onCancel;
    };
    // Logs in to the social network and, on success, signs in with the identity it gives.
    static void begin(Handlers handlers);
};

} // namespace scenes
