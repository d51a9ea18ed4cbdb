#include "architecture/Model.h"
#include "dravik/utilities/Save.h"
#include "tools/Encrypt.h"

namespace architecture {

using platform::core::Value;

namespace {
std::shared_ptr<Model>& installed() {
    static std::shared_ptr<Model> m;
    return m;
}
} // namespace

void installModel(std::shared_ptr<Model> model) {
    installed() = std::move(model);
}

Model& model() {
    static Model none;
    auto& m = installed();
    return m ? *m : none;
}

Value Model::credentialFromStore() {
    using dravik::utilities::Save;
    Value username = Save::data("username");
    if (username.isAbsent()) return Value();
    Value stored = Save::data("password" + username.asText());
    return tools::Encrypt::password(stored);
}

Value Model::storedCredential() { return credentialFromStore(); }
std::optional<int> Model::currentUserID() { return std::nullopt; }
std::optional<int> Model::currentRoomID() { return std::nullopt; }
std::optional<int> Model::currentQuestionID() { return std::nullopt; }
void Model::powerupConsumed(Powerup) {}

} // namespace architecture
