/*
 * Records which widgets go on which screens, and with which property values, by handing lists of
 * descriptors to Application. init makes the registrations through two helpers, onAllBut and on,
 * which turn screen names into descriptors by way of screens and Components::screen. The
 * descriptors live in one static map, so a name used in several registrations stands for the same
 * object in each.
 */
#include "components/Components.h"
#include "components/BackButton.h"
#include "components/Background.h"
#include "components/Banner.h"
#include "components/Burger.h"
#include "components/Categories.h"
#include "components/CustomError.h"
#include "components/HalvexLogo.h"
#include "components/LoginInfo.h"
#include "components/ModeSelector.h"
#include "components/PlayerList.h"
#include "components/ProfileSelector.h"
#include "components/Powerups.h"
#include "components/Quiz.h"
#include "components/RankDialog.h"
#include "components/Shadow.h"
#include "components/Timer.h"
#include "components/TransferDialog.h"
#include "components/Tutorial.h"
#include "components/VersusProfiles.h"
#include "components/VorlapLogo.h"
#include "dravik/base/Application.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include <map>

namespace components {

using dravik::base::Application;
using dravik::base::ClassList;

// Makes the descriptor at the first request for a name and returns that same one afterwards. Names
// are not checked: a misspelt one quietly gets a descriptor of its own.
const dravik::base::ClassInfo& Components::screen(const std::string& name) {
    // Node-based: the descriptors keep their addresses while the map grows.
    static std::map<std::string, dravik::base::ClassInfo> tags;
    auto it = tags.find(name);
    if (it == tags.end()) it = tags.emplace(name, dravik::base::ClassInfo{"scenes", name, nullptr, nullptr}).first;
    return it->second;
}

namespace {

// The list holds pointers into the static map behind Components::screen, so it stays usable after
// this call. No names give an empty list.
ClassList screens(std::initializer_list<const char*> names) {
    ClassList out;
    for (const char* n : names) out.push_back(&Components::screen(n));
    return out;
}

// Every screen but the listed ones (none listed: every screen).
void onAllBut(const dravik::base::ClassInfo& widget, std::initializer_list<const char*> excluded) {
    // The first list is left empty to mean every screen; the second carries the exceptions.
    Application::addComponent(widget, ClassList{}, screens(excluded));
}

// Give at least one name: an empty list is what onAllBut passes to mean every screen.
void on(const dravik::base::ClassInfo& widget, std::initializer_list<const char*> names) {
    Application::addComponent(widget, screens(names));
}

} // namespace

void Components::init() {
    using dravik::components::SpinnerRing;
    using dravik::device::Screen;

    // The order of registration is the order in which a screen builds its widgets.
    onAllBut(Background::staticClass(), {"PregameSplash"});
    onAllBut(CustomError::staticClass(), {"Loading"});
    on(TransferDialog::staticClass(), {"Login"});
    // With no exceptions, a screen gets a spinner even when no property values are set for it
    // below.
    onAllBut(SpinnerRing::staticClass(), {});
    on(VorlapLogo::staticClass(), {"Loading", "Login", "Register", "ForgotPassword"});
    on(HalvexLogo::staticClass(), {"Loading", "Login", "ForgotPassword", "Register"});
    on(LoginInfo::staticClass(), {"Login", "Register", "ForgotPassword"});
    on(Quiz::staticClass(), {"Game"});
    on(Timer::staticClass(), {"Game"});
    on(ModeSelector::staticClass(), {"Menu"});
    on(Shadow::staticClass(), {"Login"});
    on(Banner::staticClass(), {"Menu"});
    // Categories::ready looks up the Quiz and the Timer of its screen to place the row, so it
    // stays registered after both and on the same screen.
    on(Categories::staticClass(), {"Game"});
    on(VersusProfiles::staticClass(), {"Game", "Results"});
    on(Powerups::staticClass(), {"Game"});
    on(ProfileSelector::staticClass(), {"Settings"});
    on(Burger::staticClass(), {"Menu"});
    on(PlayerList::staticClass(), {"PregameSplash"});
    // A new screen gets a back button unless its name is added to this list.
    onAllBut(BackButton::staticClass(), {"Menu", "Loading", "Login", "Game", "Results", "StandaloneLeaderboard"});
    on(Tutorial::staticClass(), {"Menu"});
    on(RankDialog::staticClass(), {"Results", "Menu"});

    // The centre is read once, when init runs, so Screen must know its size by then.
    Application::customize(SpinnerRing::staticClass(),
                           {{"x", Screen::centerX()}, {"y", Screen::centerY()}, {"color", 0x049FD9},
                            {"thickness", 25}, {"radius", 100}},
                           screens({"Loading", "Login", "Leaderboards", "CreateGroup", "Friends",
                                    "SubmitQuestionFields", "Register", "Game", "StandaloneLeaderboard",
                                    "Results"}));
    // PregameSplash takes only the ring's size from here, with no position or colour.
    Application::customize(SpinnerRing::staticClass(), {{"thickness", 25}, {"radius", 100}},
                           screens({"PregameSplash"}));
    // These four screens are absent from the exceptions in BackButton's registration, so each of
    // them has a button to take the image.
    Application::customize(BackButton::staticClass(), {{"buttonImage", "back_button_drk"}},
                           screens({"ForgotPassword", "Register", "PregameSplash", "MultiplayerMenu"}));
}

} // namespace components
