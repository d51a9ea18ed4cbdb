#include "scenes/Screens.h"
#include "architecture/ScreenTable.h"
#include "scenes/ForgotPassword.h"
#include "scenes/Game.h"
#include "scenes/Loading.h"
#include "scenes/Login.h"
#include "scenes/Menu.h"
#include "scenes/Register.h"
#include "scenes/social/CreateGroup.h"
#include "scenes/social/Friends.h"

namespace scenes {

void Screens::bindAll() {
    using architecture::ScreenTable;
    ScreenTable::bind("Loading", Loading::staticClass());
    ScreenTable::bind("Register", Register::staticClass());
    ScreenTable::bind("Login", Login::staticClass());
    ScreenTable::bind("ForgotPassword", ForgotPassword::staticClass());
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("Game", Game::staticClass());
    ScreenTable::bind("CreateGroup", CreateGroup::staticClass());
    ScreenTable::bind("Friends", Friends::staticClass());
}

} // namespace scenes
