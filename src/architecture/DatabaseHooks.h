#pragma once
#include "platform/core/Value.h"
#include <functional>
#include <optional>

namespace architecture {

// What the service client reads from, and does to, the model and widgets built on top of it.
// The model classes (`User`, `Room`, `Question`) and the power-up bar (`Powerups`) set these when
// they exist; until then the current ids read as absent (sent as "null") and a spent power-up
// changes nothing locally.
class DatabaseHooks {
public:
    enum class Powerup { FiftyFifty, Freeze, ShowStats };

    // The device credential sent under `token` (`localStoredPassword` of `User`). By default it
    // reads the local store: "password" followed by the stored "username", through
    // `password` of `Encrypt`; absent when nothing is stored.
    static std::function<platform::core::Value()> storedCredential;
    // `id` of `current` of `User`, of `Room` (the question-set id) and of `Question`; nothing
    // when there is no such current object.
    static std::function<std::optional<int>()> currentUserID;
    static std::function<std::optional<int>()> currentRoomID;
    static std::function<std::optional<int>()> currentQuestionID;
    // A consume reply arrived: lower the current user's count of that power-up by one and
    // refresh the power-up bar (`update` of `current` of `Powerups`).
    static std::function<void(Powerup)> powerupConsumed;

    // The credential as the default hook reads it.
    static platform::core::Value credentialFromStore();

    // Puts every hook back to its default.
    static void reset();
};

} // namespace architecture
