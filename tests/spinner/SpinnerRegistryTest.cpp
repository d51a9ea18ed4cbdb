// Each screen builds its own spinner from the widget registry, with the customizations for it.
#include "dravik/base/Application.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/fullscreen/FullScreenExtension.h"
#include "dravik/scene/GpuScene.h"
#include "dravik/scene/SceneController.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include <gtest/gtest.h>

namespace spinnertest {
// Two empty scene classes, so that a setting can be given for one screen and be seen not to reach
// the other. Their staticClass() serves both as the customization key and as the target of the
// transition.
class Loading : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};
class Menu : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};
} // namespace spinnertest

ZV_CLASS_DEF(spinnertest::Loading, "scenes", dravik::scene::GpuScene)
ZV_CLASS_DEF(spinnertest::Menu, "scenes", dravik::scene::GpuScene)

using dravik::base::Application;
using dravik::base::ClassList;
using dravik::components::Component;
using dravik::components::SpinnerRing;
using dravik::scene::SceneController;

namespace {

class SpinnerRegistry : public ::testing::Test {
protected:
    // The reset comes first, so a test does not start with the components, customizations or clock
    // of the one before it.
    void SetUp() override {
        platform::core::Reset::all();
        platform::core::Runtime::get().setVirtual(true);
        // Captured so that a test can search the log for property names that the customization
        // failed to find.
        platform::core::Log::capture(true);
        Application::settings().fullScreenNoStretch = true;
        Application::settings().engineStage = dravik::fullscreen::FullScreenExtension::createEngine(1080, 1920);
    }
    void TearDown() override {
        platform::core::Log::capture(false);
        platform::core::Reset::all();
    }
    // Moves to the given screen with a duration of 0, runs one frame, then looks the spinner up in
    // the scene that is now current. Gives null if there is no scene or it has no spinner. The
    // caller's shared pointer keeps a spinner alive after its screen has been left.
    static std::shared_ptr<SpinnerRing> spinnerOf(const dravik::base::ClassInfo& screen) {
        SceneController::transition(screen, 0);
        platform::core::Runtime::get().frame();
        auto scene = SceneController::state().currentScene;
        return scene ? scene->getComponent<SpinnerRing>() : nullptr;
    }
};

TEST_F(SpinnerRegistry, CustomizedOnOneScreenDefaultsOnAnother) {
    // With an empty class list the spinner turns up on both Loading and Menu.
    Application::addComponent(SpinnerRing::staticClass(), ClassList{});
    Application::customize(SpinnerRing::staticClass(),
                           {{"x", 540.0}, {"y", 960.0}, {"color", 0x049FD9}, {"thickness", 25}, {"radius", 100}},
                           ClassList{&spinnertest::Loading::staticClass()});

    auto loading = spinnerOf(spinnertest::Loading::staticClass());
    ASSERT_TRUE(loading);
    EXPECT_FALSE(loading->visible());
    EXPECT_EQ(loading->x(), 540);
    EXPECT_EQ(loading->y(), 960);
    EXPECT_EQ(loading->ring()->color(), 0x049FD9u);
    // The outline is 2 * 100 + 25 = 225 wide, and the ring is shown at 0.75 of that, 168.75.
    EXPECT_NEAR(loading->ring()->width(), 225 * 0.75, 1.0);
    // Centred on its position.
    EXPECT_NEAR(loading->pivotX(), 225 * 0.75 / 2, 1.0);

    auto menu = spinnerOf(spinnertest::Menu::staticClass());
    ASSERT_TRUE(menu);
    EXPECT_NE(menu, loading);
    EXPECT_EQ(menu->ring()->color(), 0xFFFFFFu);
    // The defaults, radius 60 and thickness 40, give 2 * 60 + 40 = 160, shown as 120.
    EXPECT_NEAR(menu->ring()->width(), 160 * 0.75, 1.0);
    // No property was missing on the way.
    for (const auto& line : platform::core::Log::captured())
        EXPECT_EQ(line.find("does not have property"), std::string::npos) << line;
}

TEST_F(SpinnerRegistry, AChangeOfScreenStopsTheOldScreensSpinner) {
    Application::addComponent(SpinnerRing::staticClass(), ClassList{});
    auto first = spinnerOf(spinnertest::Loading::staticClass());
    ASSERT_TRUE(first);
    first->show();
    platform::core::Runtime::get().advance(0.5);
    ASSERT_TRUE(first->turning());
    // The old spinner is still held by first, so what the change of screen did to it can be read
    // afterwards.
    auto second = spinnerOf(spinnertest::Menu::staticClass());
    EXPECT_FALSE(first->turning());
    EXPECT_TRUE(first->visible()); // its visibility is left as it was
    EXPECT_FALSE(second->visible());
}

} // namespace
