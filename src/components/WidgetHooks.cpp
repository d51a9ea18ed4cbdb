#include "components/WidgetHooks.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "components/PlayerList.h"
#include "components/Powerups.h"
#include "components/VersusProfiles.h"
#include "controls/CategoryPerformanceBar.h"
#include "dravik/scene/GpuScene.h"

namespace components {

using architecture::game::Room;
using architecture::game::User;
using architecture::game::UserPtr;

void WidgetHooks::install() {
    Room::playerListOf = [](const std::shared_ptr<dravik::scene::GpuScene>& screen) -> Room::PlayerListAdder {
        auto list = screen ? screen->getComponent<PlayerList>() : nullptr;
        if (!list) return nullptr;
        std::weak_ptr<PlayerList> weak = list;
        return [weak](const UserPtr& user) {
            auto l = weak.lock();
            return l && l->add(user);
        };
    };
    Room::versusOpponent = [] { return VersusProfiles::oppUser; };
    Room::makePerformanceBar = [](const Room::ContainerPtr& parent, int categoryID, int percent, double scaleY,
                                  bool versus) -> Room::DisplayObjectPtr {
        return controls::CategoryPerformanceBar::create(parent, categoryID, percent, scaleY, versus);
    };
    User::refreshPowerups = [] {
        if (auto bar = Powerups::current) bar->update();
    };
}

} // namespace components
