#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/Database.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/User.h"
#include "platform/core/Reset.h"

namespace architecture::game {

std::vector<PlayerLevelThresholdPtr> PlayerLevelThreshold::list;

namespace {
const bool registered = platform::core::Reset::add([] { PlayerLevelThreshold::reset(); });
} // namespace

void PlayerLevelThreshold::reset() {
    (void)registered;
    list.clear();
}

PlayerLevelThreshold::PlayerLevelThreshold(XMLNodePtr row) : XMLClass(std::move(row)) {
    level = RowValue::toInt(att("Level"));
    scoreRequired = RowValue::toInt(att("ScoreRequired"));
}

void PlayerLevelThreshold::load() {
    Database::getPlayerLevelThresholds([](XMLNodePtr reply) {
        std::vector<PlayerLevelThresholdPtr> fresh;
        if (reply) {
            for (const auto& row : reply->children()) fresh.push_back(std::make_shared<PlayerLevelThreshold>(row));
        }
        list = std::move(fresh);
    });
}

PlayerLevelThresholdPtr PlayerLevelThreshold::forLevel(int64_t wanted) {
    if (list.empty() || !User::current) return nullptr;
    for (const auto& entry : list) {
        if (entry->level == wanted) return entry;
    }
    return list.back();
}

PlayerLevelThresholdPtr PlayerLevelThreshold::current() {
    return User::current ? forLevel(User::current->level) : nullptr;
}

PlayerLevelThresholdPtr PlayerLevelThreshold::next() {
    return User::current ? forLevel(static_cast<int64_t>(User::current->level) + 1) : nullptr;
}

int32_t PlayerLevelThreshold::scoreForCurrent() {
    auto entry = current();
    return entry ? entry->scoreRequired : 0;
}

int32_t PlayerLevelThreshold::scoreForNext() {
    auto entry = next();
    return entry ? entry->scoreRequired : 0;
}

} // namespace architecture::game
