/*
 * Defines the fake screens and ties each to its name in the ScreenTable. They share one init,
 * which runs the step a test has stored in onInit under the screen's class name. Code that finds
 * screens through the table reaches the fakes once bindScreens has run.
 */
#include "Screens.h"
#include "architecture/ScreenTable.h"

namespace controlstest {

ZV_CLASS_DEF(FakeScreen, "scenes", dravik::scene::GpuScene)
std::map<std::string, std::function<void(FakeScreen&)>> FakeScreen::onInit;

// The lookup goes by the class name of the object, so a step stored under "Menu" does not run for
// Login. An empty function is skipped, since calling one throws. The map is static, so an entry
// outlives the screen and stays until it is removed.
void FakeScreen::init() {
    auto it = onInit.find(className());
    if (it != onInit.end() && it->second) it->second(*this);
}

// A further screen needs three entries: its declaration in Screens.h, its definition here and its
// line in bindScreens.
#define CONTROLSTEST_DEF(Name) ZV_CLASS_DEF(Name, "scenes", FakeScreen)
CONTROLSTEST_DEF(Menu)
CONTROLSTEST_DEF(CreateGroup)
CONTROLSTEST_DEF(Achievements)
CONTROLSTEST_DEF(SubmitQuestion)
CONTROLSTEST_DEF(PregameSplash)
CONTROLSTEST_DEF(Settings)
CONTROLSTEST_DEF(Challenges)
CONTROLSTEST_DEF(Friends)
CONTROLSTEST_DEF(Leaderboards)
CONTROLSTEST_DEF(Login)
CONTROLSTEST_DEF(Register)
CONTROLSTEST_DEF(Game)
CONTROLSTEST_DEF(Results)
CONTROLSTEST_DEF(Store)
CONTROLSTEST_DEF(Profile)
#undef CONTROLSTEST_DEF

void bindScreens() {
    using architecture::ScreenTable;
    ScreenTable::bind("Menu", Menu::staticClass());
    ScreenTable::bind("CreateGroup", CreateGroup::staticClass());
    ScreenTable::bind("Achievements", Achievements::staticClass());
    ScreenTable::bind("SubmitQuestion", SubmitQuestion::staticClass());
    ScreenTable::bind("PregameSplash", PregameSplash::staticClass());
    ScreenTable::bind("Settings", Settings::staticClass());
    ScreenTable::bind("Challenges", Challenges::staticClass());
    ScreenTable::bind("Friends", Friends::staticClass());
    ScreenTable::bind("Leaderboards", Leaderboards::staticClass());
    ScreenTable::bind("Login", Login::staticClass());
    ScreenTable::bind("Register", Register::staticClass());
    ScreenTable::bind("Game", Game::staticClass());
    ScreenTable::bind("Results", Results::staticClass());
    ScreenTable::bind("Store", Store::staticClass());
    ScreenTable::bind("Profile", Profile::staticClass());
}

} // namespace controlstest
