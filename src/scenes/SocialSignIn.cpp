/*
 * Runs the Facebook sign-in as a chain in which each step starts from the success callback of the
 * one before: log-in, profile query, then `fbLogin` on the game's service. `readProfile` turns the
 * profile answer into the identity that is sent. The caller learns the outcome through its
 * `Handlers`, and a handler left empty is skipped. Deciding whether the returned player is the
 * expected one is left to the caller, which gets both names.
 */
#include "scenes/SocialSignIn.h"
#include "scenes/ConnectionFailed.h"
#include "architecture/Database.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/User.h"
#include "dravik/utilities/extensions/Facebook.h"
#include <memory>

namespace scenes {

using dravik::utilities::extensions::Facebook;
using platform::core::Value;

// The fields asked for here are the ones `readProfile` looks up, so the two have to change
// together.
const std::string SocialSignIn::PROFILE_QUERY = "/me?fields=third_party_id,name,picture.type(square).height(400).width(400)";
const std::string SocialSignIn::NO_PROFILE_MESSAGE = "Could not read your Facebook profile.";
const std::string SocialSignIn::NO_PLAYER_MESSAGE = "Could not sign in with Facebook. Please try again.";

namespace {
// Gives an empty string for a non-object, a missing key or a value of another type, so callers
// have one case to test. A whole number is accepted as text: 42 becomes "42".
std::string textAt(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return "";
    const auto& v = j.at(key);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return "";
}
} // namespace

std::optional<SocialSignIn::Profile> SocialSignIn::readProfile(const nlohmann::json& answer) {
    Profile p;
    p.id = textAt(answer, "third_party_id");
    if (p.id.empty()) return std::nullopt;
    const std::string name = textAt(answer, "name");
    // The name is split at its first blank: "One Two Three" gives "One" and "Two Three". A single
    // word becomes the last name, and the first name stays empty.
    const auto blank = name.find(' ');
    if (blank == std::string::npos) {
        p.lastName = name;
    } else {
        p.firstName = name.substr(0, blank);
        p.lastName = name.substr(blank + 1);
    }
    // Each level is tested before it is entered, because `[]` on a const JSON object must not be
    // given a missing key. A profile without a picture is still valid and keeps an empty `photo`.
    if (answer.contains("picture") && answer["picture"].is_object() && answer["picture"].contains("data"))
        p.photo = textAt(answer["picture"]["data"], "url");
    return p;
}

void SocialSignIn::begin(Handlers handlers) {
    // The callbacks below share this one copy, which lives as long as any of them does, even after
    // `begin` has returned.
    auto h = std::make_shared<Handlers>(std::move(handlers));
    auto onSuccess = [h] {
        Facebook::request(PROFILE_QUERY, [h](const nlohmann::json& answer) {
            auto profile = readProfile(answer);
            if (!profile) {
                if (h->onError) h->onError(NO_PROFILE_MESSAGE);
                return;
            }
            if (h->onSending) h->onSending();
            // Copied out because `profile` is a local of this callback, while the reply handler
            // needs the name later.
            const std::string username = profile->username();
            architecture::Database::fbLogin(Value(username), Value(profile->id), Value(profile->firstName),
                                            Value(profile->lastName), Value(profile->photo), Value(Facebook::token()),
                                            [h, username](platform::xml::XMLNodePtr reply) {
                                                // From a missing reply to an error row to a row
                                                // without a player, each test relies on the one
                                                // before it; only a reply that passes all three
                                                // reaches `onUser`.
                                                if (!reply) {
                                                    if (h->onError) h->onError(CONNECTION_FAILED_TEXT);
                                                } else if (auto error = architecture::XMLHelper::getError(reply)) {
                                                    if (h->onError) h->onError(*error);
                                                } else if (!architecture::game::User::describesUser(reply)) {
                                                    if (h->onError) h->onError(NO_PLAYER_MESSAGE);
                                                } else if (h->onUser) {
                                                    const auto replied =
                                                        architecture::game::User::getAttribute(reply, "Username");
                                                    // A row without a "Username" gives an empty string,
                                                    // which never equals the sent name, as that begins
                                                    // with "user".
                                                    h->onUser(reply, username, replied.value_or(""));
                                                }
                                            },
                                            [h] {
                                                if (h->onError) h->onError(CONNECTION_FAILED_TEXT);
                                            });
        });
    };
    Facebook::login({Value(false), Value("public_profile"), Value("user_friends")}, onSuccess,
                    [h](const std::string& message) {
                        if (h->onFail) h->onFail(message);
                    },
                    [h] {
                        if (h->onCancel) h->onCancel();
                    });
}

} // namespace scenes
