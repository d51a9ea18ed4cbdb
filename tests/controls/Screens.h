#pragma once
#include "dravik/scene/GpuScene.h"
#include <functional>
#include <map>
#include <string>

namespace controlstest {

// Stand-ins of the game's screens, by the class names the widgets branch on. `onInit` runs a
// step for one test when a screen of that name initialises.
class FakeScreen : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    void init() override;
    static std::map<std::string, std::function<void(FakeScreen&)>> onInit;
};

#define CONTROLSTEST_SCREEN(Name)         \
    class Name : public FakeScreen {      \
        ZV_CLASS_DECL()                   \
    };
CONTROLSTEST_SCREEN(Menu)
CONTROLSTEST_SCREEN(CreateGroup)
CONTROLSTEST_SCREEN(Achievements)
CONTROLSTEST_SCREEN(SubmitQuestion)
CONTROLSTEST_SCREEN(PregameSplash)
CONTROLSTEST_SCREEN(Settings)
CONTROLSTEST_SCREEN(Challenges)
CONTROLSTEST_SCREEN(Friends)
CONTROLSTEST_SCREEN(Leaderboards)
CONTROLSTEST_SCREEN(Login)
CONTROLSTEST_SCREEN(Register)
CONTROLSTEST_SCREEN(Game)
CONTROLSTEST_SCREEN(Results)
CONTROLSTEST_SCREEN(Store)
CONTROLSTEST_SCREEN(Profile)
#undef CONTROLSTEST_SCREEN

// Binds every stand-in in the table of the game's screens.
void bindScreens();

} // namespace controlstest
