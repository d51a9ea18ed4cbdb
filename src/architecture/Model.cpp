/*
 * Gives access to the one installed model through platform::core::Installed<Model>, and supplies
 * the base answers that stand until an implementation overrides them.
 */
#include "architecture/Model.h"
#include "platform/core/Installed.h"
#include "dravik/utilities/Save.h"
#include "tools/Encrypt.h"

namespace architecture {

using platform::core::Value;

void installModel(std::shared_ptr<Model> model) { platform::core::Installed<Model>::set(std::move(model)); }

Model& model() { return platform::core::Installed<Model>::get(); }

Value Model::credentialFromStore() {
    using dravik::utilities::Save;
    Value username = Save::data("username");
    // No user name means no key to look up.
    if (username.isAbsent()) return Value();
    Value stored = Save::data("password" + username.asText());
    return tools::Encrypt::password(stored);
}

// Goes through the static reader, which an override can also call to keep the local lookup.
Value Model::storedCredential() { return credentialFromStore(); }
std::optional<int> Model::currentUserID() { return std::nullopt; }
std::optional<int> Model::currentRoomID() { return std::nullopt; }
std::optional<int> Model::currentQuestionID() { return std::nullopt; }
void Model::powerupConsumed(Powerup) {}

} // namespace architecture
