#pragma once
#include "architecture/Model.h"

namespace architecture::game {

// The model as the service client reads it: the current user, room and question of their
// classes, and a spent power-up counted down on the current user (`powerupConsumed` of `User`).
// The credential is the stored one.
class ServiceModel : public architecture::Model {
public:
    std::optional<int> currentUserID() override;
    std::optional<int> currentRoomID() override;
    std::optional<int> currentQuestionID() override;
    void powerupConsumed(Powerup kind) override;
};

} // namespace architecture::game
