/*
 * Holds the callbacks in static std::function objects: only the credential starts with a target,
 * and since calling an empty std::function throws, test the other four before use.
 */
#include "architecture/DatabaseHooks.h"
#include "dravik/utilities/Save.h"
#include "platform/core/Reset.h"
#include "tools/Encrypt.h"

namespace architecture {

using platform::core::Value;

std::function<Value()> DatabaseHooks::storedCredential = &DatabaseHooks::credentialFromStore;
std::function<std::optional<int>()> DatabaseHooks::currentUserID;
std::function<std::optional<int>()> DatabaseHooks::currentRoomID;
std::function<std::optional<int>()> DatabaseHooks::currentQuestionID;
std::function<void(DatabaseHooks::Powerup)> DatabaseHooks::powerupConsumed;

namespace {
const bool registered = platform::core::Reset::add([] { DatabaseHooks::reset(); });
}

Value DatabaseHooks::credentialFromStore() {
    using dravik::utilities::Save;
    Value username = Save::data("username");
    // Without a user name there is no key to build.
    if (username.isAbsent()) return Value();
    // User name "ann" reads the key "passwordann", so each name has its own entry.
    Value stored = Save::data("password" + username.asText());
    return tools::Encrypt::password(stored);
}

void DatabaseHooks::reset() {
    (void)registered;
    storedCredential = &DatabaseHooks::credentialFromStore;
    currentUserID = nullptr;
    currentRoomID = nullptr;
    currentQuestionID = nullptr;
    powerupConsumed = nullptr;
}

} // namespace architecture
