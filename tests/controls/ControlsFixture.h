#pragma once
#include "art/ArtTestSupport.h"
#include "architecture/Skins.h"
#include "dravik/base/Application.h"
#include "dravik/media/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/input/TouchProcessor.h"
#include "Screens.h"
#include "dravik/scene/SceneController.h"
#include "dravik/scene/Transitions.h"
#include <string>

namespace controlstest {

// The design surface on a 1080 x 1920 view with virtual time, a store in a temporary folder and
// the generated skins registered. `withSounds()` also loads the game's sounds and art.
class ControlsFixture : public arttest::ArtFixture {
protected:
    void SetUp() override {
        start();
        architecture::Skins::init();
        bindScreens();
        FakeScreen::onInit.clear();
    }
    std::shared_ptr<platform::display::Stage> stage() const { return dravik::base::Application::settings().engineStage; }
    static void tap(double x, double y) { platform::input::TouchProcessor::get().tap(x, y); }
    static void advance(double seconds) { platform::core::Runtime::get().advance(seconds); }
    // Everything the game loads, sounds included.
    void withAssets() { loadGameAssets(); }
    // Opens a screen of that class with no effect and lets the change finish.
    template <class S>
    std::shared_ptr<S> go() {
        dravik::scene::SceneController::transition(S::staticClass());
        advance(0.05);
        return std::dynamic_pointer_cast<S>(dravik::scene::SceneController::state().currentScene);
    }
    static std::string current() {
        auto s = dravik::scene::SceneController::state().currentScene;
        return s ? s->className() : "";
    }
    // Whether `id` has been played since the assets were loaded.
    static bool played(const std::string& id) { return dravik::media::Audio::getDetails(id) != nullptr; }
};

} // namespace controlstest
