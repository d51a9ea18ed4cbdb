/*
 * Keeps the table of levels in one static list and looks up entries for the signed-in player.
 * `load` fills the list, and the score getters go through `current` or `next` to `forLevel`, so
 * until a reply has come they all give 0.
 */
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/Database.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/User.h"

namespace architecture::game {

PlayerLevelThreshold::State& PlayerLevelThreshold::state() {
    static State s;
    return s;
}

void PlayerLevelThreshold::reset() { state() = {}; }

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
        // Swapped in only when every row is read. A null reply leaves `fresh` empty and so clears
        // the table.
        state().list = std::move(fresh);
    });
}

PlayerLevelThresholdPtr PlayerLevelThreshold::forLevel(int64_t wanted) {
    if (state().list.empty() || !User::state().current) return nullptr;
    for (const auto& entry : state().list) {
        if (entry->level == wanted) return entry;
    }
    // The last row in reply order, not the highest level. If the table ends at level 50, a player
    // at 50 asks for 51 and gets the entry of 50 again.
    return state().list.back();
}

PlayerLevelThresholdPtr PlayerLevelThreshold::current() {
    return User::state().current ? forLevel(User::state().current->level) : nullptr;
}

PlayerLevelThresholdPtr PlayerLevelThreshold::next() {
    // Widened before adding, since the highest 32-bit level plus 1 would overflow.
    return User::state().current ? forLevel(static_cast<int64_t>(User::state().current->level) + 1) : nullptr;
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
