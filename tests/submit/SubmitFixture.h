#pragma once
#include "components/CustomError.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "support/ServiceTestKit.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace submittest {

// Stands in for the menu: one colour and its name.
class Home : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()

public:
    void init() override;
};

// The game's art, sounds and widget registry, the question screens and the credits bound in the
// screen table (the menu by a stand-in), a signed-in player, virtual time and a scripted service.
class SubmitFixture : public ::testing::Test {
protected:
    static constexpr int PLAYER_ID = 42;

    void SetUp() override { start(1080, 1920); }
    void TearDown() override;
    void start(int w, int h);

    // The current screen as `T`, or null.
    template <class T>
    static std::shared_ptr<T> screen() {
        return std::dynamic_pointer_cast<T>(dravik::scene::SceneController::currentScene);
    }
    // The message box of the current screen, its text and whether it is up.
    static std::shared_ptr<components::CustomError> box();
    static std::string message();
    static bool messageShowing();
    static void closeMessage();
    // Taps on the back button of the current screen and lets its 0.25 s lock pass.
    static void back();

    // Renders the stage into /tmp/shots/submit/`file` and returns the path.
    std::string shoot(const std::string& file);

    std::unique_ptr<testsupport::ScriptedService> scripted;
    testsupport::ScriptedService& svc() { return *scripted; }
    testsupport::TempDir data;
    int nativeW = 1080, nativeH = 1920;
};

} // namespace submittest
