#include "architecture/game/ServiceModel.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"

namespace architecture::game {

std::optional<int> ServiceModel::currentUserID() {
    if (User::current) return User::current->id;
    return std::nullopt;
}

std::optional<int> ServiceModel::currentRoomID() {
    if (Room::current) return Room::current->id();
    return std::nullopt;
}

std::optional<int> ServiceModel::currentQuestionID() {
    if (Question::current) return Question::current->id;
    return std::nullopt;
}

void ServiceModel::powerupConsumed(Powerup kind) { User::powerupConsumed(kind); }

} // namespace architecture::game
