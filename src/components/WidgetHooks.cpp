/*
 * Points four static hooks of Room and User at widget functions, so that the model can call them
 * without naming the widgets. Installing again just assigns the same targets.
 */
#include "components/WidgetHooks.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/PlayerList.h"
#include "components/Powerups.h"
#include "components/VersusProfiles.h"
#include "controls/CategoryPerformanceBar.h"

namespace components {

using architecture::game::Room;
using architecture::game::User;

void WidgetHooks::install() {
    Room::playerListOf = &PlayerList::of;
    Room::versusOpponent = &VersusProfiles::opponent;
    // The declared return type converts the new bar to the general display pointer the hook
    // returns.
    Room::makePerformanceBar = [](const Room::ContainerPtr& parent, int categoryID, int percent, double scaleY,
                                  bool versus) -> Room::DisplayObjectPtr {
        return controls::CategoryPerformanceBar::create(parent, categoryID, percent, scaleY, versus);
    };
    User::refreshPowerups = &Powerups::refreshCurrent;
}

} // namespace components
