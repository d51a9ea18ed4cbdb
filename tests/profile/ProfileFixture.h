#pragma once
#include "architecture/game/User.h"
#include "dravik/base/ClassInfo.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/display/DisplayObject.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace profiletest {

// Screens the profile screens are opened from or lead to: one colour and their name.
class Plain : public dravik::scene::GpuScene {
public:
    void init() override;
};
#define PROFILETEST_SCREEN(Name)  \
    class Name : public Plain {   \
        ZV_CLASS_DECL()           \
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
class ProfileFixture : public ::testing::Test {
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

    static void go(const dravik::base::ClassInfo& screen, bool keep = false);
    static void frames(int n);
    static void advance(double seconds);
    static void tap(double stageX, double stageY);
    static void tapOn(const platform::display::DisplayObjectPtr& o);
    static void type(const platform::display::DisplayObjectPtr& input, const std::string& text);
    static void backTap();
    static std::string current();
    static std::string message();
    static bool messageShowing();
    static void closeMessage();
    template <class T>
    static std::shared_ptr<T> screen() {
        return std::dynamic_pointer_cast<T>(dravik::scene::SceneController::currentScene);
    }

    // Renders the stage into /tmp/shots/profile/`file` and returns the path.
    std::string shoot(const std::string& file);

    std::unique_ptr<testsupport::ScriptedService> scripted;
    testsupport::ScriptedService& svc() { return *scripted; }
    testsupport::TempDir data;
    int nativeW = 1080, nativeH = 1920;
};

} // namespace profiletest
