/*
 * Answers the service client by looking into the shared state of each class at the moment of the
 * call, so a change of user, room or question shows at once. No current object gives an empty
 * optional, not 0.
 */
#include "architecture/game/ServiceModel.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"

namespace architecture::game {

std::optional<int> ServiceModel::currentUserID() {
    if (User::state().current) return User::state().current->id;
    return std::nullopt;
}

std::optional<int> ServiceModel::currentRoomID() {
    if (Room::state().current) return Room::state().current->id();
    return std::nullopt;
}

std::optional<int> ServiceModel::currentQuestionID() {
    if (Question::state().current) return Question::state().current->id;
    return std::nullopt;
}

void ServiceModel::powerupConsumed(Powerup kind) { User::powerupConsumed(kind); }

} // namespace architecture::game
