#pragma once
#include "dravik/scene/SceneController.h"
#include "support/PlainScreen.h"
#include "support/ScreenFixture.h"
#include <memory>

namespace submittest {

// Stands in for the menu.
class Home : public testsupport::PlainScreen {
    ZV_CLASS_DECL()
};

// The game's widget registry, the question screens and the credits bound in the screen table
// (the menu by a stand-in), and a signed-in player.
class SubmitFixture : public testsupport::ScreenFixture {
protected:
    static constexpr int PLAYER_ID = 42;

    void SetUp() override { start(1080, 1920); }
    void start(int w, int h);

    // The current screen as `T`, or null.
    template <class T>
    static std::shared_ptr<T> screen() {
        return std::dynamic_pointer_cast<T>(dravik::scene::SceneController::state().currentScene);
    }
    // Taps on the back button of the current screen and lets its 0.25 s lock pass.
    static void back();
};

} // namespace submittest
