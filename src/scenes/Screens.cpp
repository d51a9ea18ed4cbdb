/*
 * Ties the name of each screen to its class, so that other code can ask for a screen by name
 * without including its header. `Register`, for example, looks up "Menu" with `ScreenTable::find`
 * and passes the result to `SceneController::transition`. The names are plain strings that the
 * compiler does not compare with those lookups, so a rename has to be made on both sides.
 */
#include "scenes/Screens.h"
#include "architecture/ScreenTable.h"
#include "scenes/ForgotPassword.h"
#include "scenes/Game.h"
#include "scenes/Loading.h"
#include "scenes/Login.h"
#include "scenes/Menu.h"
#include "scenes/Register.h"
#include "scenes/store/Store.h"
#include "scenes/profile/Achievements.h"
#include "scenes/profile/Profile.h"
#include "scenes/profile/Settings.h"
#include "scenes/boards/Leaderboards.h"
#include "scenes/boards/StandaloneLeaderboard.h"
#include "scenes/events/Events.h"
#include "scenes/credits/Credits.h"
#include "scenes/submit/SubmitQuestion.h"
#include "scenes/submit/SubmitQuestionFields.h"
#include "scenes/match/PregameSplash.h"
#include "scenes/match/Results.h"
#include "scenes/social/CategorySelection.h"
#include "scenes/social/Challenges.h"
#include "scenes/social/MultiplayerMenu.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"

namespace scenes {

void Screens::bindAll() {
    using architecture::ScreenTable;
    // Each name is spelled exactly like its class. A new screen needs its header above and a line
    // here.
    ScreenTable::bind("Loading", Loading::staticClass());
    ScreenTable::bind("Register", Register::staticClass());
    ScreenTable::bind("Login", Login::staticClass());
    ScreenTable::bind("ForgotPassword", ForgotPassword::staticClass());
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
    ScreenTable::bind("Game", Game::staticClass());
    // Screens from subfolders such as `store`, `profile` and `boards` are named without a nested
    // namespace, unlike helpers such as `store::StorePrices`.
    ScreenTable::bind("Store", Store::staticClass());
    ScreenTable::bind("Profile", Profile::staticClass());
    ScreenTable::bind("Settings", Settings::staticClass());
    ScreenTable::bind("Achievements", Achievements::staticClass());
    ScreenTable::bind("Leaderboards", Leaderboards::staticClass());
    ScreenTable::bind("StandaloneLeaderboard", StandaloneLeaderboard::staticClass());
    ScreenTable::bind("Events", Events::staticClass());
    ScreenTable::bind("SubmitQuestion", SubmitQuestion::staticClass());
    // A screen of its own beside `SubmitQuestion`, with its own name, just as
    // `StandaloneLeaderboard` is beside `Leaderboards`.
    ScreenTable::bind("SubmitQuestionFields", SubmitQuestionFields::staticClass());
    ScreenTable::bind("Credits", Credits::staticClass());
    ScreenTable::bind("Results", Results::staticClass());
    ScreenTable::bind("MultiplayerMenu", MultiplayerMenu::staticClass());
    ScreenTable::bind("CategorySelection", CategorySelection::staticClass());
    ScreenTable::bind("Challenges", Challenges::staticClass());
    ScreenTable::bind("CreateGroup", CreateGroup::staticClass());
    ScreenTable::bind("Friends", Friends::staticClass());
}

} // namespace scenes
