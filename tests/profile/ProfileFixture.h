#pragma once
#include "architecture/game/User.h"
#include "dravik/device/Screen.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/display/DisplayObject.h"
#include "support/PlainScreen.h"
#include "support/ScreenFixture.h"
#include "support/ServiceTestKit.h"
#include <memory>
#include <string>

namespace profiletest {

// Screens the profile screens are opened from or lead to: one colour and their name.
#define PROFILETEST_SCREEN(Name)                   \
    class Name : public testsupport::PlainScreen { \
        ZV_CLASS_DECL()                            \
    };
PROFILETEST_SCREEN(Menu)
PROFILETEST_SCREEN(Login)
PROFILETEST_SCREEN(Store)
#undef PROFILETEST_SCREEN

// A leaderboard-like screen with one player's photo, whose tap opens the profile.
class Leaderboards : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    void init() override;
    static architecture::game::UserPtr shown;
};

// The game's art and widget registry, the design surface on a native view of the chosen size,
// the profile screens bound in the screen table beside plain neighbours, virtual time, and a
// scripted service (none while the stand-in serves).
class ProfileFixture : public testsupport::ScreenFixture {
protected:
    void SetUp() override { start(1080, 1920); }
    void TearDown() override;

    void start(int w, int h);
    // Makes `row` (the attributes of a user row) the signed-in player.
    static architecture::game::UserPtr signIn(const std::string& row);
    // A user of another player, from the attributes of a user row.
    static architecture::game::UserPtr player(const std::string& row);
    // Signs in at the stand-in by name with the fixture's credential; false when it failed.
    bool signInAtStandin(const std::string& username, const std::string& credential);

    // Taps the current screen's back button.
    static void backTap();
    // The text of the message box while it is up, else empty.
    static std::string message() { return messageIfShowing(); }
    // Closes the message box by a tap near the top of the visible screen.
    static void closeMessage() { ScreenFixture::closeMessage(540, dravik::device::Screen::top() + 100); }
    template <class T>
    static std::shared_ptr<T> screen() {
        return std::dynamic_pointer_cast<T>(dravik::scene::SceneController::state().currentScene);
    }

};

} // namespace profiletest
