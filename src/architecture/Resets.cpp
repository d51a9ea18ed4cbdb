// The architecture layer's process-wide state, put back to its start at every reset of the
// game stage. The room goes first: its reset stops the room's status checks while the rest of
// the model still stands.
#include "architecture/AppContext.h"
#include "architecture/AudioMap.h"
#include "architecture/Database.h"
#include "architecture/ImageMap.h"
#include "architecture/Model.h"
#include "architecture/ScreenTable.h"
#include "architecture/Skins.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Ad.h"
#include "architecture/game/Notification.h"
#include "architecture/game/PlayerLevelThreshold.h"
#include "architecture/game/ProfileTransfer.h"
#include "architecture/game/Question.h"
#include "architecture/game/Rematch.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "architecture/game/Widgets.h"
#include "architecture/game/ZVEvent.h"
#include "platform/core/Reset.h"

namespace architecture {
namespace {

const bool gameStage = platform::core::Reset::add(platform::core::Reset::Stage::Game, [] {
    game::Room::reset();
    game::Question::reset();
    game::Rematch::reset();
    game::Notification::reset();
    game::Ad::reset();
    game::ZVEvent::reset();
    game::ProfileTransfer::reset();
    game::PlayerLevelThreshold::reset();
    game::Achievement::reset();
    game::User::reset();
    AppContext::reset();
    AudioMap::state() = {};
    ImageMap::state() = {};
    Skins::state() = {};
    ScreenTable::reset();
    Database::reset();
    // Nothing is installed above until the game installs it again.
    game::installWidgets(nullptr);
    installModel(nullptr);
});

} // namespace
} // namespace architecture
