#pragma once
#include "platform/core/Value.h"
#include <memory>
#include <optional>

namespace architecture {

// What the service client reads from, and does to, the model above it: the device credential,
// the ids of the current user, room and question, and a spent power-up. The game installs one
// implementation at start-up (`installModel`). This base is what the client talks to while none
// is installed: the credential is read from the local store, the current ids read as absent
// (sent as "null") and a spent power-up changes nothing locally.
class Model {
public:
    enum class Powerup { FiftyFifty, Freeze, ShowStats };

    virtual ~Model() = default;

    // The device credential sent under `token` (`localStoredPassword` of `User`): the stored
    // credential (`credentialFromStore`).
    virtual platform::core::Value storedCredential();
    // `id` of `current` of `User`, of `Room` (the question-set id) and of `Question`; nothing
    // when there is no such current object.
    virtual std::optional<int> currentUserID();
    virtual std::optional<int> currentRoomID();
    virtual std::optional<int> currentQuestionID();
    // A consume reply arrived: lower the current user's count of that power-up by one and
    // refresh the power-up bar (`update` of `current` of `Powerups`).
    virtual void powerupConsumed(Powerup kind);

    // The local store's credential: "password" followed by the stored "username", through
    // `password` of `Encrypt`; absent when nothing is stored.
    static platform::core::Value credentialFromStore();
};

// Makes `model` the one the service client talks to; nothing (or a reset) puts back the base.
void installModel(std::shared_ptr<Model> model);
// The installed model, or the base.
Model& model();

} // namespace architecture
