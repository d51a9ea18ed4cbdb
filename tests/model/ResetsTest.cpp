// A reset puts every piece of the model's process-wide state back to its start, whichever piece
// a run changed: each case changes one field away from its default and reads it after the reset.
#include "architecture/AppContext.h"
#include "architecture/AudioMap.h"
#include "architecture/Database.h"
#include "architecture/ImageMap.h"
#include "architecture/Skins.h"
#include "architecture/game/Achievement.h"
#include "architecture/game/Notification.h"
#include "architecture/game/Question.h"
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "support/ResetCases.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace architecture;
using namespace architecture::game;

using Case = testsupport::ResetCase;

// Each case is a name, a step that moves one value away from its start, and a check that holds for
// the start value. The functions capture nothing and act when run, so building the list changes no
// state. A new piece of process-wide state needs a case here, or a reset that forgets it goes
// unnoticed.
std::vector<Case> cases() {
    // The start values differ in kind, so the checks do too. The random source starts empty and is
    // therefore filled, while the category names and the photo loader start filled and are
    // therefore emptied. The last song is changed by playing music, and the service address
    // through its setter. The divider stroke goes from 1.5 to 3 and has to be 1.5 again.
    return {
        {"room mode", [] { Room::state().mode = Room::MODE_VERSUS; }, [] { return Room::state().mode == Room::Mode::None; }},
        {"room category", [] { Room::state().selectedCategory = 4; },
         [] { return Room::state().selectedCategory == 0; }},
        {"question random", [] { Question::state().random = [] { return 0.5; }; },
         [] { return !Question::state().random; }},
        {"question category names", [] { Question::state().categoryNameOf = nullptr; },
         [] { return static_cast<bool>(Question::state().categoryNameOf); }},
        {"user from the social network", [] { User::state().fromFacebook = true; },
         [] { return !User::state().fromFacebook; }},
        {"user photo loader", [] { User::state().remoteImage = nullptr; },
         [] { return static_cast<bool>(User::state().remoteImage); }},
        {"notifications switch", [] { Notification::state().enabled = false; },
         [] { return Notification::state().enabled; }},
        {"achievement keys", [] { Achievement::state().SAVE_ACHIEVEMENT_CREATE_GAME = "Host7"; },
         [] { return Achievement::state().SAVE_ACHIEVEMENT_CREATE_GAME.empty(); }},
        {"leaderboard edition", [] { AppContext::state().isLeaderboard = true; },
         [] { return !AppContext::state().isLeaderboard; }},
        {"last song", [] { AudioMap::MENU_MUSIC(); }, [] { return !AudioMap::state().lastSong; }},
        {"mode button", [] { ImageMap::state().ICON_VERSUS = "other"; },
         [] { return ImageMap::state().ICON_VERSUS == "versus_bttn_txt"; }},
        {"divider stroke", [] { Skins::state().dividerStroke = 3; },
         [] { return Skins::state().dividerStroke == 1.5; }},
        {"service address", [] { Database::setServiceAddress("http://127.0.0.1:9"); },
         [] { return Database::serviceAddress() == "https://" + Database::DEFAULT_SERVICE_HOST; }},
    };
}

TEST(ResetsTest, EveryModelFieldIsBackAtItsStartAfterAReset) {
    // The name in a case tells which piece of state was left changed.
    testsupport::expectEachPutBackByAReset(cases());
}

} // namespace
